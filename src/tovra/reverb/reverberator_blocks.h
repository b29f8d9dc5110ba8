// The block form of the three reverberators and of the steps they share: each stage runs over
// the whole block before the next, bit for bit the same as the per-sample steps.
//
// Everything here is inline: the engine compiles it once portably and once for AVX2 (see
// reverb_dsp.cpp), so only the engine's source includes this header.
#pragma once

#include "tovra/reverb/jc_reverb.h"
#include "tovra/reverb/lanes.h"
#include "tovra/reverb/network_reverb.h"
#include "tovra/reverb/prc_reverb.h"
#include "tovra/reverb/rounding.h"
#include "tovra/reverb/tap_block.h"

// The block routines pass four-double vectors between inline helpers; see lanes.h for why the
// calling-convention warning about them does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tovra::reverb {

// dry[i] = innerDry(x[i], mix) for n samples.
inline void innerDryBlock(const double* x, float mix, double* dry, int n) noexcept {
  const double share = 1.0 - f64(mix);
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    lanes::store(dry + i, lanes::roundToFloat(share * lanes::load<V>(x + i)));
  });
}

// out[i] = f32(wet[i] · mix) + dry[i], the sum of two floats in 32-bit arithmetic, for n
// samples: each reverberator's last step. wet may hold 64-bit values.
inline void mixWetBlock(const double* wet, const double* dry, float mix, double* out,
                        int n) noexcept {
  const double gain = f64(mix);
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    const V scaled = lanes::roundToFloat(lanes::load<V>(wet + i) * gain);
    lanes::store(out + i, lanes::roundToFloat(scaled + lanes::load<V>(dry + i)));
  });
}

inline void networkReverb::process(const double* x, float mix, double* left, double* right,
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

inline void jcReverb::process(const double* x, float mix, double* left, double* right,
                              int n) noexcept {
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

inline void prcReverb::process(const double* x, float mix, double* left, double* right,
                               int n) noexcept {
  double* v = work.diffused;
  allpassBlock(allpass[0], x, v, n, AllpassOutput::roundedToFloat);
  allpassBlock(allpass[1], v, v, n, AllpassOutput::roundedToFloat);
  innerDryBlock(x, mix, work.dry, n);
  combBlock(comb[0], v, work.c, n, CombOutput::output);
  combBlock(comb[1], v, work.d, n, CombOutput::output);
  mixWetBlock(work.c, work.dry, mix, left, n);
  mixWetBlock(work.d, work.dry, mix, right, n);
}

}  // namespace tovra::reverb

#pragma GCC diagnostic pop
