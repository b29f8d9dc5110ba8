// The reverb engine: rate and reverberation-time changes, the per-sample reference step and
// the block engine that reproduces it.
#include "tovra/reverb/reverb_dsp.h"

#include <algorithm>
#include <cmath>

#include "tovra/reverb/lanes.h"
#include "tovra/reverb/reverberator_blocks.h"

// The block routines pass four-double vectors between inline helpers; see lanes.h for why the
// calling-convention warning about them does not apply. It stays off to the end of this file
// because GCC reports it where the translation unit ends.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tovra::reverb {

void reverbDSP::setRate(double newRate) {
  if (!(newRate > 0 && newRate <= kMaximumRate) || newRate == rate) {
    return;
  }
  rate = newRate;
  network.setRate(rate);
  jc.setRate(rate);
  prc.setRate(rate);
  t60 = 0;
}

void reverbDSP::setT60(float seconds) {
  if (!(seconds > 0 && std::isfinite(seconds)) || seconds == t60) {
    return;
  }
  t60 = seconds;
  if (rate == 0) {
    return;  // no delay lines yet; setRate marks the feedbacks stale anyway
  }
  for (combTap& c : network.comb) {
    c.setT60(seconds, rate);
  }
  for (combTap& c : jc.comb) {
    c.setT60(seconds, rate);
  }
  for (combTap& c : prc.comb) {
    c.setT60(seconds, rate);
  }
  prc.reset();
}

Frame reverbDSP::sample(int algorithm, float left, float right, float mix) noexcept {
  const double l = f64(left);
  const double r = f64(right);
  const float mono = f32(0.5 * (l + r));
  double wetLeft = 0;
  double wetRight = 0;
  Frame wet;
  switch (algorithm) {
    case 0:
      wet = network.sample(mono, mix);
      wetLeft = f64(wet.left);
      wetRight = f64(wet.right);
      break;
    case 1:
      wet = jc.sample(mono, mix);
      wetLeft = f64(wet.left);
      wetRight = f64(wet.right);
      break;
    case 2:
      wet = prc.sample(mono, mix);
      wetLeft = f64(wet.left);
      wetRight = f64(wet.right);
      break;
    case 3:
    case 4: {
      // JC on the plain sum, the second reverberator on the difference with its outputs
      // crossed. Sum and difference are formed from the widened inputs and rounded where a
      // reverberator takes its 32-bit input (the same value as a 32-bit sum); the halved wet
      // sums are not said to be stored, so they stay in 64 bits until the output rounds them.
      const Frame j = jc.sample(f32(l + r), mix);
      const Frame s =
          algorithm == 3 ? network.sample(f32(l - r), mix) : prc.sample(f32(l - r), mix);
      wetLeft = 0.5 * (f64(j.left) + f64(s.right));
      wetRight = 0.5 * (f64(j.right) + f64(s.left));
      break;
    }
    default:
      break;
  }
  return {f32(f64(kOutputWet) * wetLeft + f64(kOutputDirect) * l),
          f32(f64(kOutputWet) * wetRight + f64(kOutputDirect) * r)};
}

namespace {

VectorUnit detectVectorUnit() noexcept {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? VectorUnit::avx2 : VectorUnit::sse2;
}

// Found once while the library loads, so the audio thread only reads it.
const VectorUnit kBestVectorUnit = detectVectorUnit();

}  // namespace

VectorUnit bestVectorUnit() noexcept { return kBestVectorUnit; }

void reverbDSP::process(int algorithm, const float* inL, const float* inR, float* outL, float* outR,
                        int n, float mix) noexcept {
  processUsing(kBestVectorUnit, algorithm, inL, inR, outL, outR, n, mix);
}

void reverbDSP::processUsing(VectorUnit unit, int algorithm, const float* inL, const float* inR,
                             float* outL, float* outR, int n, float mix) noexcept {
  if (rate == 0 || n < kShortestBlockRun) {
    // No delay lines yet: the block routines need them, the reference step does not. A single
    // frame goes the same way: the block routines' set-up for each of their stages would cost
    // more than the step itself.
    for (int i = 0; i < n; ++i) {
      const Frame out = sample(algorithm, inL[i], inR[i], mix);
      outL[i] = out.left;
      outR[i] = out.right;
    }
    return;
  }
  const bool avx2 = unit == VectorUnit::avx2 && kBestVectorUnit == VectorUnit::avx2;
  for (int start = 0; start < n; start += kBlockLength) {
    const int count = std::min(kBlockLength, n - start);
    if (avx2) {
      processChunkAvx2(algorithm, inL + start, inR + start, outL + start, outR + start, count, mix);
    } else {
      processChunkPortable(algorithm, inL + start, inR + start, outL + start, outR + start, count,
                           mix);
    }
  }
}

// The two compiled forms of one chunk: `flatten` inlines every block routine into each, so the
// same source is built once for SSE2 and once for AVX2 (without FMA: nothing may fuse).
__attribute__((flatten)) void reverbDSP::processChunkPortable(int algorithm, const float* inL,
                                                              const float* inR, float* outL,
                                                              float* outR, int n,
                                                              float mix) noexcept {
  processChunk<lanes::Portable>(algorithm, inL, inR, outL, outR, n, mix);
}

__attribute__((flatten, target("avx2"))) void reverbDSP::processChunkAvx2(
    int algorithm, const float* inL, const float* inR, float* outL, float* outR, int n,
    float mix) noexcept {
  processChunk<lanes::Avx2>(algorithm, inL, inR, outL, outR, n, mix);
}

template <class Unit>
inline void reverbDSP::processChunk(int algorithm, const float* inL, const float* inR, float* outL,
                                    float* outR, int n, float mix) noexcept {
  using lanes::load;
  using lanes::store;
  double* wetLeft = work.wetLeft;
  double* wetRight = work.wetRight;
  double* first = work.first;
  switch (algorithm) {
    case 0:
    case 1:
    case 2:
      lanes::forEachLane(0, n, [&]<class V>(int i) {
        store(first + i, lanes::roundToFloat<Unit>(0.5 * (lanes::loadFloat<Unit, V>(inL + i) +
                                                          lanes::loadFloat<Unit, V>(inR + i))));
      });
      if (algorithm == 0) {
        network.template process<Unit>(first, mix, wetLeft, wetRight, n);
      } else if (algorithm == 1) {
        jc.template process<Unit>(first, mix, wetLeft, wetRight, n);
      } else {
        prc.template process<Unit>(first, mix, wetLeft, wetRight, n);
      }
      break;
    case 3:
    case 4: {
      double* second = work.second;
      lanes::forEachLane(0, n, [&]<class V>(int i) {
        const V l = lanes::loadFloat<Unit, V>(inL + i);
        const V r = lanes::loadFloat<Unit, V>(inR + i);
        store(first + i, lanes::roundToFloat<Unit>(l + r));
        store(second + i, lanes::roundToFloat<Unit>(l - r));
      });
      jc.template process<Unit>(first, mix, wetLeft, wetRight, n);
      double* sl = work.secondLeft;
      double* sr = work.secondRight;
      if (algorithm == 3) {
        network.template process<Unit>(second, mix, sl, sr, n);
      } else {
        prc.template process<Unit>(second, mix, sl, sr, n);
      }
      // JC's left with the second reverberator's right and the other way round, halved in 64
      // bits; the output step below rounds them.
      lanes::forEachLane(0, n, [&]<class V>(int i) {
        store(wetLeft + i, 0.5 * (load<V>(wetLeft + i) + load<V>(sr + i)));
        store(wetRight + i, 0.5 * (load<V>(wetRight + i) + load<V>(sl + i)));
      });
      break;
    }
    default:
      std::fill(wetLeft, wetLeft + n, 0.0);
      std::fill(wetRight, wetRight + n, 0.0);
      break;
  }
  // Each frame's inputs are read again here before its outputs are written, which is what lets
  // an output share a buffer with an input.
  const double wetGain = f64(kOutputWet);
  const double directGain = f64(kOutputDirect);
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    const V l = lanes::loadFloat<Unit, V>(inL + i);
    const V r = lanes::loadFloat<Unit, V>(inR + i);
    lanes::storeAsFloat(outL + i, wetGain * load<V>(wetLeft + i) + directGain * l);
    lanes::storeAsFloat(outR + i, wetGain * load<V>(wetRight + i) + directGain * r);
  });
}

}  // namespace tovra::reverb
