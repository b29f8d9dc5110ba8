// The PRC reverberator: two series all-passes feeding two parallel combs, one per channel.
#pragma once

#include <array>

#include "tovra/reverb/reverberator.h"

namespace tovra::reverb {

// A Reverberator (reverberator.h).
struct prcReverb {
  std::array<combTap, 2> comb;
  std::array<tap, 2> allpass;

  // Buffers are exact: every rate change starts from silence.
  void setRate(double rate);
  static int longestDelay(double rate);
  // Clears every delay line (the engine does so whenever the reverberation time changes).
  void reset() noexcept;
  Frame sample(float x, float mix) noexcept;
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

static_assert(Reverberator<prcReverb>);

}  // namespace tovra::reverb
