// The network reverberator, per sample: the reference the block form
// (reverberator_blocks.h) reproduces.
#include "tovra/reverb/network_reverb.h"

#include "tovra/reverb/lengths.h"

namespace tovra::reverb {

void networkReverb::setRate(double rate) {
  for (std::size_t i = 0; i < comb.size(); ++i) {
    comb[i].setLength(networkLength(kNetworkCombLengths[i], rate), Sizing::powerOfTwo);
  }
  for (std::size_t i = 0; i < allpass.size(); ++i) {
    allpass[i].setLength(networkLength(kNetworkAllpassLengths[i], rate), Sizing::powerOfTwo);
  }
}

int networkReverb::longestDelay(double rate) {
  return longestScaledLength(networkLength, rate, kNetworkCombLengths, kNetworkAllpassLengths);
}

void networkReverb::reset() noexcept {
  resetTaps(comb, allpass);
  lowpass = 0;
}

Frame networkReverb::sample(float x, float mix) noexcept {
  float sum = 0;
  for (combTap& c : comb) {
    sum += c.tick(c.input(x));  // a 32-bit running sum
  }
  for (int i = 0; i < 3; ++i) {
    sum = f32(allpass[i].diffuse(sum));
  }
  lowpass = f32(kLowpassPole * f64(lowpass) + kLowpassInput * f64(sum));
  const float t = f32(allpass[3].diffuse(lowpass));
  const float dry = innerDry(x, mix);
  const double a = allpass[4].diffuse(t);
  const double b = allpass[5].diffuse(t);
  return {f32(a * f64(mix)) + dry, f32(b * f64(mix)) + dry};
}

}  // namespace tovra::reverb
