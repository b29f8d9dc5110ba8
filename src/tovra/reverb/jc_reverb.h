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
  // n <= kBlockLength steps, built for a vector unit (lanes.h): left[i], right[i] (32-bit values) =
  // sample(x[i], mix).
  template <class Unit>
  void process(const double* x, float mix, double* left, double* right, int n) noexcept;

 private:
  struct Work {
    alignas(16) double diffused[kBlockLength];
    alignas(16) double sum[kBlockLength];
    alignas(16) double dry[kBlockLength];
    alignas(16) double a[kBlockLength];
    alignas(16) double b[kBlockLength];
  };
  Work work{};
};

}  // namespace tovra::reverb
