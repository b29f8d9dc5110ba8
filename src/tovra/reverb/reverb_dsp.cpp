// The reverb engine: rate and reverberation-time changes and the block engine that reproduces
// the per-sample step (reverb_step.cpp).
#include "tovra/reverb/reverb_dsp.h"

#include <algorithm>
#include <cmath>

#include "tovra/reverb/lanes.h"
#include "tovra/reverb/reverberator_blocks.h"
#include "tovra/reverb/signal_guard.h"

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
  forEachReverberator([&](Reverberator auto& reverberator) { reverberator.setRate(rate); });
  t60 = 0;
}

void reverbDSP::changeT60(float seconds) {
  if (!(seconds > 0 && std::isfinite(seconds)) || seconds == t60) {
    return;
  }
  t60 = seconds;
  if (rate == 0) {
    return;  // no delay lines yet; setRate marks the feedbacks stale anyway
  }
  forEachReverberator([&](Reverberator auto& reverberator) {
    for (auto& c : reverberator.comb) c.setT60(seconds, rate);
  });
  prc.reset();
}

void reverbDSP::clear() noexcept {
  forEachReverberator([](Reverberator auto& reverberator) { reverberator.reset(); });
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

bool vectorUnitAvailable(VectorUnit unit) noexcept {
  return unit != VectorUnit::avx2 || kBestVectorUnit == VectorUnit::avx2;
}

void reverbDSP::process(Algorithm algorithm, const float* inL, const float* inR, float* outL,
                        float* outR, int n, float mix) noexcept {
  if (n < kShortestBlockRun) {
    sampleEach(algorithm, inL, inR, outL, outR, n, mix);
    return;
  }
  const MixSegment whole{0, mix};
  run(kBestVectorUnit, algorithm, inL, inR, outL, outR, n, MixRun{&whole, 1, 0});
}

void reverbDSP::processUsing(VectorUnit unit, Algorithm algorithm, const float* inL,
                             const float* inR, float* outL, float* outR, int n,
                             float mix) noexcept {
  if (n < kShortestBlockRun) {
    sampleEach(algorithm, inL, inR, outL, outR, n, mix);
    return;
  }
  const MixSegment whole{0, mix};
  run(unit, algorithm, inL, inR, outL, outR, n, MixRun{&whole, 1, 0});
}

void reverbDSP::process(Algorithm algorithm, const float* inL, const float* inR, float* outL,
                        float* outR, int n, const MixRun& mixes) noexcept {
  run(kBestVectorUnit, algorithm, inL, inR, outL, outR, n, mixes);
}

void reverbDSP::processUsing(VectorUnit unit, Algorithm algorithm, const float* inL,
                             const float* inR, float* outL, float* outR, int n,
                             const MixRun& mix) noexcept {
  run(unit, algorithm, inL, inR, outL, outR, n, mix);
}

// A call shorter than one vector with one mix: sample frame by frame, with no schedule to walk
// (processSamples does the same for a schedule). Each frame reads both inputs before it writes.
[[gnu::always_inline]] inline void reverbDSP::sampleEach(Algorithm algorithm, const float* inL,
                                                         const float* inR, float* outL, float* outR,
                                                         int n, float mix) noexcept {
  for (int i = 0; i < n; ++i) {
    const Frame out = sample(algorithm, inL[i], inR[i], mix);
    outL[i] = out.left;
    outR[i] = out.right;
  }
}

// Inlined into each entry point: a short call pays for one call level less.
[[gnu::always_inline]] inline void reverbDSP::run(VectorUnit unit, Algorithm algorithm,
                                                  const float* inL, const float* inR, float* outL,
                                                  float* outR, int n, const MixRun& mix) noexcept {
  if (rate == 0 || n < kShortestBlockRun) {
    // No delay lines yet: the block routines need them, the reference step does not. Runs
    // shorter than one vector go the same way: the block routines' set-up for each of their
    // stages would cost more than the steps themselves.
    processSamples(algorithm, inL, inR, outL, outR, n, mix);
    return;
  }
  if (!vectorUnitAvailable(unit)) unit = VectorUnit::sse2;
  for (int start = 0; start < n; start += kBlockLength) {
    const int count = std::min(kBlockLength, n - start);
    guardedChunk(unit, algorithm, inL + start, inR + start, outL + start, outR + start, count,
                 mix.from(start));
  }
}

[[gnu::always_inline]] inline void reverbDSP::guardedChunk(VectorUnit unit, Algorithm algorithm,
                                                           const float* inL, const float* inR,
                                                           float* outL, float* outR, int n,
                                                           const MixRun& mix) noexcept {
  if (!runChunk(unit, algorithm, inL, inR, outL, outR, n, mix)) [[unlikely]] {
    copyUsableInputs(inL, inR, work.usableLeft, work.usableRight, n);
    runChunk(unit, algorithm, work.usableLeft, work.usableRight, outL, outR, n, mix);
  }
  // From usable input the reverberators cannot leave the output's range; a state broken some
  // other way shows in every later frame of the network's lowpass and JC's and PRC's combs,
  // so the chunk's last frame tells.
  if (!(within(outL[n - 1], kOutputLimit) && within(outR[n - 1], kOutputLimit))) [[unlikely]] {
    recoverChunk(unit, algorithm, outL, outR, n, mix);
  }
}

void reverbDSP::recoverChunk(VectorUnit unit, Algorithm algorithm, float* outL, float* outR, int n,
                             const MixRun& mix) noexcept {
  // Every chunk routine kept its (already usable) inputs widened; narrowing gives them back.
  for (int i = 0; i < n; ++i) {
    work.usableLeft[i] = f32(work.inputLeft[i]);
    work.usableRight[i] = f32(work.inputRight[i]);
  }
  clear();
  runChunk(unit, algorithm, work.usableLeft, work.usableRight, outL, outR, n, mix);
  if (allWithin(outL, n, kOutputLimit) && allWithin(outR, n, kOutputLimit)) return;
  clear();
  std::fill(outL, outL + n, 0.0f);
  std::fill(outR, outR + n, 0.0f);
}

[[gnu::always_inline]] inline bool reverbDSP::runChunk(VectorUnit unit, Algorithm algorithm,
                                                       const float* inL, const float* inR,
                                                       float* outL, float* outR, int n,
                                                       const MixRun& mix) noexcept {
  switch (unit) {
    case VectorUnit::avx2:
      return processChunkAvx2(algorithm, inL, inR, outL, outR, n, mix);
    case VectorUnit::sse2:
      return processChunkPortable(algorithm, inL, inR, outL, outR, n, mix);
    case VectorUnit::scalar:
      break;
  }
  return processChunkScalar(algorithm, inL, inR, outL, outR, n, mix);
}

// The compiled forms of one chunk: `flatten` inlines every block routine into each, so the same
// source is built one lane at a time, for SSE2 and for AVX2 (without FMA: nothing may fuse).
__attribute__((flatten)) bool reverbDSP::processChunkScalar(Algorithm algorithm, const float* inL,
                                                            const float* inR, float* outL,
                                                            float* outR, int n,
                                                            const MixRun& mix) noexcept {
  return processChunk<lanes::Scalar>(algorithm, inL, inR, outL, outR, n, mix);
}

__attribute__((flatten)) bool reverbDSP::processChunkPortable(Algorithm algorithm, const float* inL,
                                                              const float* inR, float* outL,
                                                              float* outR, int n,
                                                              const MixRun& mix) noexcept {
  return processChunk<lanes::Portable>(algorithm, inL, inR, outL, outR, n, mix);
}

__attribute__((flatten, target("avx2"))) bool reverbDSP::processChunkAvx2(
    Algorithm algorithm, const float* inL, const float* inR, float* outL, float* outR, int n,
    const MixRun& mix) noexcept {
  return processChunk<lanes::Avx2>(algorithm, inL, inR, outL, outR, n, mix);
}

// One chunk's buffers and the steps every algorithm's chunk shares: reading (and widening) the
// inputs, forming a reverberator's input, and the output step. Both inputs are kept in 64 bits
// for the output step: it must read them again anyway, because an output may share its buffer
// with an input.
template <class Unit>
struct chunkIO {
  const float* inL;
  const float* inR;
  float* outL;
  float* outR;
  int n;
  double* left;  // the widened inputs
  double* right;

  // Widens both inputs and hands each pair, as read, to
  // reverberatorInputs.operator()<V>(i, left, right), which forms the reverberators' inputs in
  // the same loop. Returns whether every input sample is usable (within kInputLimit), told
  // mostly by an or of the samples' bits taken in the same loop rather than by a pass of its
  // own; when one is not, the chunk must go no further. Until then only work arrays are
  // written.
  template <class Inputs>
  [[nodiscard]] bool readInputs(Inputs&& reverberatorInputs) const noexcept {
    lanes::oredBits ored;
    lanes::forEachLane<Unit>(0, n, [&]<class V>(int i) {
      const lanes::FloatOf<V> l = lanes::loadFloats<V>(inL + i);
      const lanes::FloatOf<V> r = lanes::loadFloats<V>(inR + i);
      ored.add(l);
      ored.add(r);
      lanes::store(left + i, lanes::widenFloats<Unit>(l));
      lanes::store(right + i, lanes::widenFloats<Unit>(r));
      reverberatorInputs.template operator()<V>(i, l, r);
    });
    return bothWithinOred(ored.all(), inL, inR, n, kInputLimit);
  }
  // Reverberator R's input as float, and widened when its 64-bit stages take it so.
  template <class R, class V>
  static void input(float* single, double* wide, int i, const lanes::FloatOf<V>& value) noexcept {
    lanes::storeFloats(single + i, value);
    if constexpr (R::kTakesWideInput) lanes::store(wide + i, lanes::widenFloats<Unit>(value));
  }
  // The output step, in the reverberator's last loop: every input was read before, so an output
  // may share a buffer with an input.
  template <class V>
  void output(int i, const V& wetLeft, const V& wetRight,
              double wetGain = f64(kOutputWet)) const noexcept {
    const double directGain = f64(kOutputDirect);
    lanes::storeAsFloat(outL + i, wetGain * wetLeft + directGain * lanes::load<V>(left + i));
    lanes::storeAsFloat(outR + i, wetGain * wetRight + directGain * lanes::load<V>(right + i));
  }
};

template <class Unit>
inline bool reverbDSP::processChunk(Algorithm algorithm, const float* inL, const float* inR,
                                    float* outL, float* outR, int n, const MixRun& mix) noexcept {
  // An unusable sample, found while the inputs are read and before any state is touched, makes
  // the caller run the chunk again with it silenced.
  const chunkIO<Unit> io{inL, inR, outL, outR, n, work.inputLeft, work.inputRight};
  switch (algorithm) {
    case Algorithm::network:
    case Algorithm::jc:
    case Algorithm::prc:
      return processSingleChunk(algorithm, io, mix);
    case Algorithm::networkJcBlend:
    case Algorithm::prcJcBlend:
      return processBlendChunk(algorithm, io, mix);
  }
  // A value outside the table, no reverberator: the wet pair is (0, 0), leaving the direct
  // share.
  if (!io.readInputs([&]<class V>(int, const lanes::FloatOf<V>&, const lanes::FloatOf<V>&) {}))
      [[unlikely]] {
    return false;
  }
  lanes::forEachLane<Unit>(0, n, [&]<class V>(int i) { io.output(i, V{}, V{}); });
  return true;
}

// One reverberator on the mono sum.
template <class Unit>
inline bool reverbDSP::processSingleChunk(Algorithm algorithm, const chunkIO<Unit>& io,
                                          const MixRun& mix) noexcept {
  using lanes::FloatOf;
  float* first = work.first;
  double* firstWide = work.firstWide;
  // The mono sum in float arithmetic: the 64-bit sum and half rounded once to float give the
  // same bits (53 bits are enough for a sum of two floats to round twice without error, a sum
  // small enough for halving to round is exact, and inputs within kInputLimit cannot overflow).
  auto runOn = [&]<class R>(R& reverberator) {
    if (!io.readInputs([&]<class V>(int i, const FloatOf<V>& l, const FloatOf<V>& r) {
          chunkIO<Unit>::template input<R, V>(first, firstWide, i, 0.5f * (l + r));
        })) [[unlikely]] {
      return false;
    }
    reverberator.template process<Unit>(
        first, firstWide, mix, io.n,
        [&]<class V>(int i, const FloatOf<V>& wetLeft, const FloatOf<V>& wetRight) {
          io.output(i, lanes::widenFloats<Unit>(wetLeft), lanes::widenFloats<Unit>(wetRight));
        });
    return true;
  };
  if (algorithm == Algorithm::network) return runOn(network);
  if (algorithm == Algorithm::jc) return runOn(jc);
  return runOn(prc);
}

// JC on the plain sum, the second reverberator on the difference, their outputs crossed.
template <class Unit>
inline bool reverbDSP::processBlendChunk(Algorithm algorithm, const chunkIO<Unit>& io,
                                         const MixRun& mix) noexcept {
  using lanes::FloatOf;
  using lanes::loadFloats;
  using lanes::storeFloats;
  const int n = io.n;
  float* first = work.first;
  double* firstWide = work.firstWide;
  float* second = work.second;
  double* secondWide = work.secondWide;
  // JC's wet signals wait in the output buffers: every input has been read by now, and the
  // output step reads each one just before it writes the same sample, so the chunk touches no
  // further memory for them (the two reverberators' delays already fill the data cache).
  float* jcLeft = io.outL;
  float* jcRight = io.outR;
  // JC's left with the second reverberator's right and the other way round, halved in 64
  // bits and rounded only by the output step. The halving goes into the output's wet gain:
  // halving is exact in 64 bits, so (a + b) · (0.5 · gain) rounds the same product as
  // (0.5 · (a + b)) · gain, with one multiply fewer.
  const double halvedWetGain = 0.5 * f64(kOutputWet);
  auto blendOutput = [&]<class V>(int i, const FloatOf<V>& secondLeft,
                                  const FloatOf<V>& secondRight) {
    io.output(
        i,
        lanes::widenFloats<Unit>(loadFloats<V>(jcLeft + i)) + lanes::widenFloats<Unit>(secondRight),
        lanes::widenFloats<Unit>(loadFloats<V>(jcRight + i)) + lanes::widenFloats<Unit>(secondLeft),
        halvedWetGain);
  };
  auto runWith = [&]<class R>(R& secondReverberator) {
    // Sum and difference in float arithmetic: the same bits as the 64-bit ones rounded to
    // float.
    if (!io.readInputs([&]<class V>(int i, const FloatOf<V>& l, const FloatOf<V>& r) {
          chunkIO<Unit>::template input<jcReverb, V>(first, firstWide, i, l + r);
          chunkIO<Unit>::template input<R, V>(second, secondWide, i, l - r);
        })) [[unlikely]] {
      return false;
    }
    jc.template process<Unit>(
        first, firstWide, mix, n,
        [&]<class V>(int i, const FloatOf<V>& wetLeft, const FloatOf<V>& wetRight) {
          storeFloats(jcLeft + i, wetLeft);
          storeFloats(jcRight + i, wetRight);
        });
    secondReverberator.template process<Unit>(second, secondWide, mix, n, blendOutput);
    return true;
  };
  if (algorithm == Algorithm::networkJcBlend) return runWith(network);
  return runWith(prc);
}

}  // namespace tovra::reverb
