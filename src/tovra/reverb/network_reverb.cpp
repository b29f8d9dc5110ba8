// The network reverberator, per sample (the reference) and per block.
#include "tovra/reverb/network_reverb.h"

#include "tovra/reverb/lanes.h"
#include "tovra/reverb/lengths.h"
#include "tovra/reverb/tap_block.h"

namespace tovra::reverb {

namespace {

// The lowpass's 64-bit coefficients.
constexpr double kLowpassPole = 0.7;
constexpr double kLowpassInput = 0.3;

}  // namespace

void networkReverb::setRate(double rate) {
  for (std::size_t i = 0; i < comb.size(); ++i) {
    comb[i].setLength(networkLength(kNetworkCombLengths[i], rate), Sizing::powerOfTwo);
  }
  for (std::size_t i = 0; i < allpass.size(); ++i) {
    allpass[i].setLength(networkLength(kNetworkAllpassLengths[i], rate), Sizing::powerOfTwo);
  }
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

void networkReverb::process(const double* x, float mix, double* left, double* right,
                            int n) noexcept {
  double* sum = work.sum;
  for (int i = 0; i < n; ++i) {
    sum[i] = 0;
  }
  for (combTap& c : comb) {
    combBlock(c, x, sum, n, CombOutput::accumulateOutputAsFloat);
  }
  for (int i = 0; i < 3; ++i) {
    allpassBlock(allpass[i], sum, sum, n, AllpassOutput::roundedToFloat);
  }
  // The lowpass is a recursion from sample to sample; only its input product runs ahead.
  double* filtered = work.filtered;
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    lanes::store(filtered + i, kLowpassInput * lanes::load<V>(sum + i));
  });
  double state = f64(lowpass);
  for (int i = 0; i < n; ++i) {
    state = lanes::roundToFloat(kLowpassPole * state + filtered[i]);
    filtered[i] = state;
  }
  lowpass = f32(state);
  allpassBlock(allpass[3], filtered, filtered, n, AllpassOutput::roundedToFloat);
  innerDryBlock(x, mix, work.dry, n);
  allpassBlock(allpass[4], filtered, work.a, n, AllpassOutput::full);
  allpassBlock(allpass[5], filtered, work.b, n, AllpassOutput::full);
  mixWetBlock(work.a, work.dry, mix, left, n);
  mixWetBlock(work.b, work.dry, mix, right, n);
}

}  // namespace tovra::reverb
