// The network reverberator: six parallel combs, three series all-passes, a one-pole lowpass
// and three output all-passes, the last two giving the left and right wet signals.
#pragma once

#include <array>

#include "tovra/reverb/reverberator.h"

namespace tovra::reverb {

// The lowpass's 64-bit coefficients.
inline constexpr double kLowpassPole = 0.7;
inline constexpr double kLowpassInput = 0.3;
// The block form's parts: the lowpass of one part runs beside the work on the next.
inline constexpr int kLowpassPart = 32;

// A Reverberator (reverberator.h).
struct networkReverb {
  std::array<combTap, 6> comb;
  std::array<tap, 6> allpass;
  float lowpass = 0;  // the one-pole filter's state

  // Buffers are powers of two, kept while the new lengths fit.
  void setRate(double rate);
  static int longestDelay(double rate);
  Frame sample(float x, float mix) noexcept;
  // Also clears the lowpass.
  void reset() noexcept;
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

static_assert(Reverberator<networkReverb>);

}  // namespace tovra::reverb
