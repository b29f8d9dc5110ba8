// The JC reverberator: three series all-passes, four parallel combs whose inputs are summed,
// and two output delays, one per channel.
#pragma once

#include <array>

#include "tovra/reverb/rounding.h"
#include "tovra/reverb/stages.h"
#include "tovra/reverb/tap.h"

namespace tovra::reverb {

struct jcReverb {
  std::array<combTap, 4> comb;
  std::array<tap, 3> allpass;
  std::array<tap, 2> output;  // 0 feeds the left output, 1 the right

  // Scales the delay lengths to `rate`; buffers are powers of two and kept while they fit.
  void setRate(double rate);
  // One step for mono input x: the stereo wet signal plus the dry share.
  Frame sample(float x, float mix) noexcept;
  // Clears every delay: silence from here on.
  void reset() noexcept;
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
    alignas(32) double sum[kBlockLength];
    alignas(32) float a[kBlockLength];
    alignas(32) float b[kBlockLength];
  };
  Work work{};
};

}  // namespace tovra::reverb
