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
  // The longest of those delay lengths at `rate`, in samples.
  static int longestDelay(double rate);
  // Clears every delay line (the engine does so whenever the reverberation time changes).
  void reset() noexcept;
  // One step for mono input x: the stereo wet signal plus the dry share.
  Frame sample(float x, float mix) noexcept;
  // n <= kBlockLength steps, built for a vector unit (lanes.h), with xWide[i] = x[i] in 64
  // bits: hands finish.operator()<V>(i, left, right) the lanes of sample(x[i], the mix of sample
  // i), 32-bit values, instead of storing them.
  template <class Unit, class Finish>
  void process(const float* x, const double* xWide, const MixRun& mix, int n,
               Finish&& finish) noexcept;

 private:
  struct Work {
    alignas(32) float diffused[kBlockLength];
    alignas(32) double diffusedWide[kBlockLength];
    alignas(32) float c[kBlockLength];
    alignas(32) float d[kBlockLength];
  };
  Work work{};
};

}  // namespace tovra::reverb
