// The JC reverberator: three series all-passes, four parallel combs whose inputs are summed,
// and two output delays, one per channel.
#pragma once

#include <array>

#include "tovra/reverb/reverberator.h"

namespace tovra::reverb {

// A Reverberator (reverberator.h).
struct jcReverb {
  std::array<combTap, 4> comb;
  std::array<tap, 3> allpass;
  std::array<tap, 2> output;  // 0 feeds the left output, 1 the right

  // Buffers are powers of two, kept while the new lengths fit.
  void setRate(double rate);
  static int longestDelay(double rate);
  Frame sample(float x, float mix) noexcept;
  void reset() noexcept;
  template <class Unit, class Finish>
  void process(const float* x, const double* xWide, const MixRun& mix, int n,
               Finish&& finish) noexcept;

 private:
  struct Work {
    alignas(32) float diffused[kBlockLength];
    alignas(32) double diffusedWide[kBlockLength];
    alignas(32) double sum[kBlockLength];
    alignas(32) float a[kBlockLength];
    alignas(32) float b[kBlockLength];
  };
  Work work{};
};

static_assert(Reverberator<jcReverb>);

}  // namespace tovra::reverb
