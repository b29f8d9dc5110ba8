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
template <class Unit>
inline void innerDryBlock(const double* x, float mix, double* dry, int n) noexcept {
  const double share = 1.0 - f64(mix);
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    lanes::store(dry + i, lanes::roundToFloat<Unit>(share * lanes::load<V>(x + i)));
  });
}

// out[i] = f32(wet[i] · mix) + dry[i], the sum of two floats in 32-bit arithmetic, for n
// samples: each reverberator's last step. wet may hold 64-bit values.
template <class Unit>
inline void mixWetBlock(const double* wet, const double* dry, float mix, double* out,
                        int n) noexcept {
  const double gain = f64(mix);
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    const V scaled = lanes::roundToFloat<Unit>(lanes::load<V>(wet + i) * gain);
    lanes::store(out + i, lanes::roundToFloat<Unit>(scaled + lanes::load<V>(dry + i)));
  });
}

template <class Unit>
inline void networkReverb::process(const double* x, float mix, double* left, double* right,
                                   int n) noexcept {
  double* sum = work.sum;
  for (int i = 0; i < n; ++i) {
    sum[i] = 0;
  }
  for (combTap& c : comb) {
    combBlock<Unit>(c, x, sum, n, CombOutput::accumulateOutputAsFloat);
  }
  for (int i = 0; i < 3; ++i) {
    allpassBlock<Unit>(allpass[i], sum, sum, n, AllpassOutput::roundedToFloat);
  }
  // The lowpass is a recursion from sample to sample; only its input product runs ahead.
  double* filtered = work.filtered;
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    lanes::store(filtered + i, kLowpassInput * lanes::load<V>(sum + i));
  });
  double state = f64(lowpass);
  for (int i = 0; i < n; ++i) {
    state = lanes::roundToFloat<Unit>(kLowpassPole * state + filtered[i]);
    filtered[i] = state;
  }
  lowpass = f32(state);
  allpassBlock<Unit>(allpass[3], filtered, filtered, n, AllpassOutput::roundedToFloat);
  innerDryBlock<Unit>(x, mix, work.dry, n);
  allpassBlock<Unit>(allpass[4], filtered, work.a, n, AllpassOutput::full);
  allpassBlock<Unit>(allpass[5], filtered, work.b, n, AllpassOutput::full);
  mixWetBlock<Unit>(work.a, work.dry, mix, left, n);
  mixWetBlock<Unit>(work.b, work.dry, mix, right, n);
}

template <class Unit>
inline void jcReverb::process(const double* x, float mix, double* left, double* right,
                              int n) noexcept {
  double* v = work.diffused;
  allpassBlock<Unit>(allpass[0], x, v, n, AllpassOutput::roundedToFloat);
  allpassBlock<Unit>(allpass[1], v, v, n, AllpassOutput::roundedToFloat);
  allpassBlock<Unit>(allpass[2], v, v, n, AllpassOutput::roundedToFloat);
  double* sum = work.sum;
  for (int i = 0; i < n; ++i) {
    sum[i] = 0;
  }
  for (combTap& c : comb) {
    combBlock<Unit>(c, v, sum, n, CombOutput::accumulateInput);
  }
  innerDryBlock<Unit>(x, mix, work.dry, n);
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    lanes::store(sum + i, lanes::roundToFloat<Unit>(lanes::load<V>(sum + i)));  // f = f32(sum)
  });
  delayBlock<Unit>(output[0], sum, work.a, n);
  delayBlock<Unit>(output[1], sum, work.b, n);
  mixWetBlock<Unit>(work.a, work.dry, mix, left, n);
  mixWetBlock<Unit>(work.b, work.dry, mix, right, n);
}

template <class Unit>
inline void prcReverb::process(const double* x, float mix, double* left, double* right,
                               int n) noexcept {
  double* v = work.diffused;
  allpassBlock<Unit>(allpass[0], x, v, n, AllpassOutput::roundedToFloat);
  allpassBlock<Unit>(allpass[1], v, v, n, AllpassOutput::roundedToFloat);
  innerDryBlock<Unit>(x, mix, work.dry, n);
  combBlock<Unit>(comb[0], v, work.c, n, CombOutput::output);
  combBlock<Unit>(comb[1], v, work.d, n, CombOutput::output);
  mixWetBlock<Unit>(work.c, work.dry, mix, left, n);
  mixWetBlock<Unit>(work.d, work.dry, mix, right, n);
}

}  // namespace tovra::reverb

#pragma GCC diagnostic pop
