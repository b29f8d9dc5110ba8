// The PRC reverberator, per sample: the reference the block form
// (reverberator_blocks.h) reproduces.
#include "tovra/reverb/prc_reverb.h"

#include "tovra/reverb/lengths.h"

namespace tovra::reverb {

void prcReverb::setRate(double rate) {
  for (std::size_t i = 0; i < allpass.size(); ++i) {
    allpass[i].setLength(prcLength(kPrcAllpassLengths[i], rate), Sizing::exact);
  }
  for (std::size_t i = 0; i < comb.size(); ++i) {
    comb[i].setLength(prcLength(kPrcCombLengths[i], rate), Sizing::exact);
  }
}

void prcReverb::reset() noexcept { resetTaps(comb, allpass); }

int prcReverb::longestDelay(double rate) {
  return longestScaledLength(prcLength, rate, kPrcCombLengths, kPrcAllpassLengths);
}

Frame prcReverb::sample(float x, float mix) noexcept {
  float v = f32(allpass[0].diffuse(x));
  v = f32(allpass[1].diffuse(v));
  const float dry = innerDry(x, mix);
  const float c = comb[0].tick(comb[0].input(v));
  const float d = comb[1].tick(comb[1].input(v));
  // The outputs are 32-bit arithmetic on 32-bit values: the product rounds to float, then
  // the sum (unlike the loop inputs, which are formed in 64 bits and rounded once).
  return {c * mix + dry, d * mix + dry};
}

}  // namespace tovra::reverb
