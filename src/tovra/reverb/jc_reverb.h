// The JC reverberator: three series all-passes, four parallel combs whose inputs are summed,
// and two output delays, one per channel.
#pragma once

#include <array>

#include "tovra/reverb/reverberator.h"

namespace tovra::reverb {

// A Reverberator (reverberator.h).
struct jcReverb {
  std::array<wideCombTap, 4> comb;
  std::array<tap, 3> allpass;
  std::array<tap, 2> output;  // 0 feeds the left output, 1 the right

  // Buffers are powers of two, kept while the new lengths fit.
  void setRate(double rate);
  static int longestDelay(double rate);
  // One step (below); `Products` says how its exact products are summed (exact_products.h).
  template <class Products = SeparateProducts>
  [[gnu::always_inline]] Frame sample(float x, float mix) noexcept;
  void reset() noexcept;
  // Only the dry share takes the input in 64 bits.
  static constexpr bool kTakesWideInput = false;
  template <class Unit, class Finish>
  void process(const float* x, const double* xWide, const MixRun& mix, int n,
               Finish&& finish) noexcept;

 private:
  struct Work {
    alignas(32) float diffused[kBlockLength];
    alignas(32) double diffusedWide[kBlockLength];
  };
  Work work{};
};

// The per-sample step, the reference every block form reproduces; inline, so that the
// engine's one-frame path runs it without a call.
template <class Products>
inline Frame jcReverb::sample(float x, float mix) noexcept {
  float v = x;
#pragma GCC unroll 8
  for (tap& a : allpass) {
    v = f32(a.diffuse<Products>(v));
  }
  double sum = 0;  // collects what enters the combs, in 64 bits
#pragma GCC unroll 8
  for (wideCombTap& c : comb) {
    const float u = c.input<Products>(v);
    c.tick(f64(u));
    sum += f64(u);
  }
  const float dry = innerDry(x, mix);
  const float f = f32(sum);
  const float a = output[0].tick(f);
  const float b = output[1].tick(f);
  // The outputs are 32-bit arithmetic on 32-bit values: the product rounds to float, then
  // the sum (unlike the loop inputs, which are formed in 64 bits and rounded once).
  return {a * mix + dry, b * mix + dry};
}

static_assert(Reverberator<jcReverb>);

}  // namespace tovra::reverb
