// The JC reverberator, per sample: the reference the block form
// (reverberator_blocks.h) reproduces.
#include "tovra/reverb/jc_reverb.h"

#include "tovra/reverb/lengths.h"

namespace tovra::reverb {

void jcReverb::setRate(double rate) {
  for (std::size_t i = 0; i < comb.size(); ++i) {
    comb[i].setLength(jcLength(kJcCombLengths[i], rate), Sizing::powerOfTwo);
  }
  for (std::size_t i = 0; i < allpass.size(); ++i) {
    allpass[i].setLength(jcLength(kJcAllpassLengths[i], rate), Sizing::powerOfTwo);
  }
  for (std::size_t i = 0; i < output.size(); ++i) {
    output[i].setLength(jcLength(kJcOutputLengths[i], rate), Sizing::powerOfTwo);
  }
}

int jcReverb::longestDelay(double rate) {
  return longestScaledLength(jcLength, rate, kJcCombLengths, kJcAllpassLengths, kJcOutputLengths);
}

void jcReverb::reset() noexcept { resetTaps(comb, allpass, output); }

Frame jcReverb::sample(float x, float mix) noexcept {
  float v = x;
  for (tap& a : allpass) {
    v = f32(a.diffuse(v));
  }
  double sum = 0;  // collects what enters the combs, in 64 bits
  for (combTap& c : comb) {
    const float u = c.input(v);
    c.tick(u);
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

}  // namespace tovra::reverb
