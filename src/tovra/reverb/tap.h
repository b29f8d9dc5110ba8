// The reverberators' two building blocks: a delay tap with a fixed read distance (also used as
// an all-pass section) and a comb tap, a tap inside a feedback loop. Every value a tap stores
// is a 32-bit float; a tap keeps it as float (`tap`, `combTap`: half the memory) or, where
// every use of it is a 64-bit operation, widened (`wideCombTap`: the block routines then read
// it without a conversion).
#pragma once

#include "dsp/delay/line.h"
#include "tovra/reverb/exact_products.h"
#include "tovra/reverb/rounding.h"

namespace tovra::reverb {

// The all-pass gain, a 32-bit constant (0.699999988079071).
inline constexpr float kAllpassGain = 0.7f;

// How setLength sizes a new buffer.
enum class Sizing {
  exact,       // length + 1 samples: a new line on every length change
  powerOfTwo,  // the smallest power of two above length: kept while the length fits
};

template <class Sample>
struct basicTap {
  // Owned; empty (size 0) until the first setLength.
  corvan::delay::BasicLine<Sample> line;
  int length = 0;   // read distance in samples; >= 1 once a line exists
  Sample last = 0;  // the value read on the previous tick

  // Writes x and returns the value written `length` ticks earlier (a pure delay).
  Sample tick(Sample x) noexcept {
    // One unsigned compare checks both bounds: a negative length turns into a huge one.
    if (static_cast<unsigned>(length) < static_cast<unsigned>(line.Len())) [[likely]] {
      last = line.WriteRead(x, length);
      return last;
    }
    return tickOtherwise(x);
  }
  // Clears the line and `last`.
  void reset() noexcept;
  // tick for an empty line, or a distance the line takes modulo its size. Inline and without a
  // call, so that the step around it keeps its registers on the common path.
  Sample tickOtherwise(Sample x) noexcept {
    line.Write(x);
    last = line.Read(length);
    return last;
  }
  // Sets the read distance, reusing the buffer when `sizing` is powerOfTwo and the current
  // line is longer than newLength; otherwise makes a new zeroed line and clears `last`.
  // Allocates: call it only off the audio thread.
  void setLength(int newLength, Sizing sizing);
  // One step of an all-pass section with gain kAllpassGain around this delay: p - g · v, with
  // the product of two floats exact in 64 bits.
  template <class Products = SeparateProducts>
  double diffuse(float x) noexcept {
    const float p = last;
    // 32-bit arithmetic: the product and the sum each round to float.
    return diffuseStored<Products>(p, kAllpassGain * p + x);
  }
  // diffuse(0 + x) without the add on x's path: the all-pass's sum g · p + (0 + x) has the
  // same bits as (g · p + 0) + x (adding +0 changes only a -0, to +0, and either way a sum
  // with a zero term gives the other term, or +0 when both are zeros), and g · p + 0 waits on
  // nothing but the previous step.
  template <class Products = SeparateProducts>
  double diffusePlusZero(float x) noexcept {
    const float p = last;
    return diffuseStored<Products>(p, (kAllpassGain * p + 0.0f) + x);
  }

 private:
  // The all-pass's second half: v into the delay, p - g · v out, for p the previous read.
  template <class Products>
  double diffuseStored(float p, float v) noexcept {
    tick(v);
    return Products::productPlus(-f64(kAllpassGain), f64(v), f64(p));
  }
};

// A tap of float samples: the all-passes and delays, and most combs.
using tap = basicTap<float>;

template <class Sample>
struct basicCombTap : basicTap<Sample> {
  float feedback = 0;  // loop gain, derived from the reverberation time

  // The value fed into the loop for input x: feedback times the last output, plus x. Formed in
  // 64 bits (the product of two floats is exact there) and rounded once, where the loop input
  // is stored.
  template <class Products = SeparateProducts>
  float input(float x) const noexcept {
    return f32(Products::productPlus(f64(feedback), static_cast<double>(this->last), f64(x)));
  }
  // Sets the loop gain so that a circulating signal falls by 60 dB in `seconds`.
  void setT60(float seconds, double rate) noexcept;
};

using combTap = basicCombTap<float>;
// A comb whose loop inputs are used in 64 bits only (fed back, and summed as the JC
// reverberator sums them): kept widened, each is converted once, where it is formed.
using wideCombTap = basicCombTap<double>;

// Resets every tap of each of the arrays: a reverberator's way to silence.
template <class... Taps>
void resetTaps(Taps&... arrays) noexcept {
  (
      [&] {
        for (auto& t : arrays) t.reset();
      }(),
      ...);
}

}  // namespace tovra::reverb
