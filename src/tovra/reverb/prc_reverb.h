// The PRC reverberator: two series all-passes feeding two parallel combs, one per channel.
#pragma once

#include <array>

#include "tovra/reverb/rounding.h"
#include "tovra/reverb/stages.h"
#include "tovra/reverb/tap.h"

namespace tovra::reverb {

struct prcReverb {
  std::array<combTap, 2> comb;
  std::array<tap, 2> allpass;

  // Scales the delay lengths to `rate` with exact buffers: every rate change starts from
  // silence.
  void setRate(double rate);
  // Clears every delay line (the engine does so whenever the reverberation time changes).
  void reset() noexcept;
  // One step for mono input x: the stereo wet signal plus the dry share.
  Frame sample(float x, float mix) noexcept;
  // n <= kBlockLength steps, built for a vector unit (lanes.h): left[i], right[i] (32-bit values) =
  // sample(x[i], mix).
  template <class Unit>
  void process(const double* x, float mix, double* left, double* right, int n) noexcept;

 private:
  struct Work {
    alignas(16) double diffused[kBlockLength];
    alignas(16) double dry[kBlockLength];
    alignas(16) double c[kBlockLength];
    alignas(16) double d[kBlockLength];
  };
  Work work{};
};

}  // namespace tovra::reverb
