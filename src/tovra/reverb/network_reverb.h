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
  // One step (below); `Products` says how its exact products are summed (exact_products.h).
  template <class Products = SeparateProducts>
  [[gnu::always_inline]] Frame sample(float x, float mix) noexcept;
  // Also clears the lowpass.
  void reset() noexcept;
  // Its combs take the input in 64 bits.
  static constexpr bool kTakesWideInput = true;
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

// The per-sample step, the reference every block form reproduces; inline, so that the
// engine's one-frame path runs it without a call.
template <class Products>
inline Frame networkReverb::sample(float x, float mix) noexcept {
  // The 32-bit running sum 0 + c0 + ... + c5, written without its leading 0 + : that only
  // turns a zero sum's -0 into +0, and the first all-pass takes the +0 on its other term
  // instead (diffusePlusZero), so the chain behind the sum is one add shorter.
  float sum = comb[0].tick(comb[0].input<Products>(x));
#pragma GCC unroll 8
  for (std::size_t i = 1; i < comb.size(); ++i) {
    sum += comb[i].tick(comb[i].input<Products>(x));
  }
  sum = f32(allpass[0].diffusePlusZero<Products>(sum));
#pragma GCC unroll 8
  for (int i = 1; i < 3; ++i) {
    sum = f32(allpass[i].diffuse<Products>(sum));
  }
  lowpass = f32(kLowpassPole * f64(lowpass) + kLowpassInput * f64(sum));
  const float t = f32(allpass[3].diffuse<Products>(lowpass));
  const float dry = innerDry(x, mix);
  const double a = allpass[4].diffuse<Products>(t);
  const double b = allpass[5].diffuse<Products>(t);
  return {f32(a * f64(mix)) + dry, f32(b * f64(mix)) + dry};
}

static_assert(Reverberator<networkReverb>);

}  // namespace tovra::reverb
