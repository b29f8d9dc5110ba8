// The network reverberator: six parallel combs, three series all-passes, a one-pole lowpass
// and three output all-passes, the last two giving the left and right wet signals.
#pragma once

#include <array>

#include "tovra/reverb/rounding.h"
#include "tovra/reverb/stages.h"
#include "tovra/reverb/tap.h"

namespace tovra::reverb {

// The lowpass's 64-bit coefficients.
inline constexpr double kLowpassPole = 0.7;
inline constexpr double kLowpassInput = 0.3;
// The block form's parts: the lowpass of one part runs beside the work on the next.
inline constexpr int kLowpassPart = 32;

struct networkReverb {
  std::array<combTap, 6> comb;
  std::array<tap, 6> allpass;
  float lowpass = 0;  // the one-pole filter's state

  // Scales the delay lengths to `rate`; buffers are powers of two and kept while they fit.
  void setRate(double rate);
  // One step for mono input x: the stereo wet signal plus the dry share.
  Frame sample(float x, float mix) noexcept;
  // Clears every delay and the lowpass: silence from here on.
  void reset() noexcept;
  // n <= kBlockLength steps, built for a vector unit (lanes.h), with xWide[i] = x[i] in 64
  // bits: hands finish.operator()<V>(i, left, right) the lanes of sample(x[i], the mix of sample
  // i), 32-bit values, instead of storing them.
  template <class Unit, class Finish>
  void process(const float* x, const double* xWide, const MixRun& mix, int n,
               Finish&& finish) noexcept;

 private:
  struct Work {
    alignas(32) float sum[kBlockLength];
    alignas(32) float filtered[kBlockLength];
    alignas(32) double lowpassInput[kBlockLength];
    alignas(32) double a[kBlockLength];
    alignas(32) double b[kBlockLength];
  };
  Work work{};
};

}  // namespace tovra::reverb
