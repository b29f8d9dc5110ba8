// The JC reverberator, per sample (the reference) and per block.
#include "tovra/reverb/jc_reverb.h"

#include "tovra/reverb/lanes.h"
#include "tovra/reverb/lengths.h"
#include "tovra/reverb/tap_block.h"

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

void jcReverb::process(const double* x, float mix, double* left, double* right, int n) noexcept {
  double* v = work.diffused;
  allpassBlock(allpass[0], x, v, n, AllpassOutput::roundedToFloat);
  allpassBlock(allpass[1], v, v, n, AllpassOutput::roundedToFloat);
  allpassBlock(allpass[2], v, v, n, AllpassOutput::roundedToFloat);
  double* sum = work.sum;
  for (int i = 0; i < n; ++i) {
    sum[i] = 0;
  }
  for (combTap& c : comb) {
    combBlock(c, v, sum, n, CombOutput::accumulateInput);
  }
  innerDryBlock(x, mix, work.dry, n);
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    lanes::store(sum + i, lanes::roundToFloat(lanes::load<V>(sum + i)));  // f = f32(sum)
  });
  delayBlock(output[0], sum, work.a, n);
  delayBlock(output[1], sum, work.b, n);
  mixWetBlock(work.a, work.dry, mix, left, n);
  mixWetBlock(work.b, work.dry, mix, right, n);
}

}  // namespace tovra::reverb
