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
  // One step (below); `Products` says how its exact products are summed (exact_products.h).
  template <class Products = SeparateProducts>
  [[gnu::always_inline]] Frame sample(float x, float mix) noexcept;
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
inline Frame prcReverb::sample(float x, float mix) noexcept {
  float v = f32(allpass[0].diffuse<Products>(x));
  v = f32(allpass[1].diffuse<Products>(v));
  const float dry = innerDry(x, mix);
  const float c = comb[0].tick(comb[0].input<Products>(v));
  const float d = comb[1].tick(comb[1].input<Products>(v));
  // The outputs are 32-bit arithmetic on 32-bit values: the product rounds to float, then
  // the sum (unlike the loop inputs, which are formed in 64 bits and rounded once).
  return {c * mix + dry, d * mix + dry};
}

static_assert(Reverberator<prcReverb>);

}  // namespace tovra::reverb
