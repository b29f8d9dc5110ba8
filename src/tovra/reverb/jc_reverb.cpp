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
  // 32-bit arithmetic: the product and the sum each round to float.
  return {a * mix + dry, b * mix + dry};
}

}  // namespace tovra::reverb
