// The engine's per-sample step: the guard, the algorithms' combination of inputs and outputs,
// and the reverberators' steps inlined into it, so that a one-frame call makes no further
// call. It is built twice, with separate and with fused exact products (exact_products.h),
// and runs the fused build where the processor has AVX2 and FMA; both give the same bits.
#include "tovra/reverb/reverb_dsp.h"
#include "tovra/reverb/signal_guard.h"

namespace tovra::reverb {

namespace {

bool detectFusedSteps() noexcept {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

// Found once while the library loads, so the audio thread only reads it.
const bool kFusedSteps = detectFusedSteps();

}  // namespace

StepArithmetic bestStepArithmetic() noexcept {
  return kFusedSteps ? StepArithmetic::fused : StepArithmetic::separate;
}

// Both builds out of line, so that sample itself is only the choice: two jumps, no frame.
Frame reverbDSP::sample(Algorithm algorithm, float left, float right, float mix) noexcept {
  if (kFusedSteps) return sampleFused(algorithm, left, right, mix);
  return sampleSeparate(algorithm, left, right, mix);
}

Frame reverbDSP::sampleUsing(StepArithmetic arithmetic, Algorithm algorithm, float left,
                             float right, float mix) noexcept {
  if (arithmetic == StepArithmetic::fused && kFusedSteps) {
    return sampleFused(algorithm, left, right, mix);
  }
  return sampleSeparate(algorithm, left, right, mix);
}

Frame reverbDSP::sampleSeparate(Algorithm algorithm, float left, float right, float mix) noexcept {
  return guardedStep<SeparateProducts>(algorithm, left, right, mix);
}

__attribute__((target("avx2,fma"))) Frame reverbDSP::sampleFused(Algorithm algorithm, float left,
                                                                 float right, float mix) noexcept {
  return guardedStep<FusedProducts>(algorithm, left, right, mix);
}

void reverbDSP::processSamples(Algorithm algorithm, const float* inL, const float* inR, float* outL,
                               float* outR, int n, const MixRun& mix) noexcept {
  if (kFusedSteps) {
    processSamplesFused(algorithm, inL, inR, outL, outR, n, mix);
    return;
  }
  stepEach<SeparateProducts>(algorithm, inL, inR, outL, outR, n, mix);
}

// `flatten`: the whole loop, the mix schedule's walk included, is built for FMA.
__attribute__((target("avx2,fma"), flatten)) void reverbDSP::processSamplesFused(
    Algorithm algorithm, const float* inL, const float* inR, float* outL, float* outR, int n,
    const MixRun& mix) noexcept {
  stepEach<FusedProducts>(algorithm, inL, inR, outL, outR, n, mix);
}

template <class Products>
inline void reverbDSP::stepEach(Algorithm algorithm, const float* inL, const float* inR,
                                float* outL, float* outR, int n, const MixRun& mix) noexcept {
  mix.forEachPart(0, n, [&](int from, int to, float segmentMix) {
    for (int i = from; i < to; ++i) {
      const Frame out = guardedStep<Products>(algorithm, inL[i], inR[i], segmentMix);
      outL[i] = out.left;
      outR[i] = out.right;
    }
  });
}

template <class Products>
inline Frame reverbDSP::guardedStep(Algorithm algorithm, float left, float right,
                                    float mix) noexcept {
  left = usableInput(left);
  right = usableInput(right);
  const Frame out = step<Products>(algorithm, left, right, mix);
  if (within(out.left, kOutputLimit) && within(out.right, kOutputLimit)) [[likely]] {
    return out;
  }
  return recoverStep(algorithm, left, right, mix);
}

Frame reverbDSP::recoverStep(Algorithm algorithm, float left, float right, float mix) noexcept {
  clear();
  const Frame out = step<SeparateProducts>(algorithm, left, right, mix);
  if (within(out.left, kOutputLimit) && within(out.right, kOutputLimit)) return out;
  clear();
  return {0, 0};
}

template <class Products>
inline Frame reverbDSP::step(Algorithm algorithm, float left, float right, float mix) noexcept {
  const double l = f64(left);
  const double r = f64(right);
  const float mono = f32(0.5 * (l + r));
  // The direct shares, exact products of two floats.
  const double directLeft = f64(kOutputDirect) * l;
  const double directRight = f64(kOutputDirect) * r;
  // A value outside the table matches no case: no reverberator, the wet pair stays (0, 0).
  Frame wet;
  switch (algorithm) {
    case Algorithm::network:
      wet = network.sample<Products>(mono, mix);
      break;
    case Algorithm::jc:
      wet = jc.sample<Products>(mono, mix);
      break;
    case Algorithm::prc:
      wet = prc.sample<Products>(mono, mix);
      break;
    case Algorithm::networkJcBlend:
    case Algorithm::prcJcBlend: {
      // JC on the plain sum, the second reverberator on the difference with its outputs
      // crossed. Sum and difference are formed from the widened inputs and rounded where a
      // reverberator takes its 32-bit input (the same value as a 32-bit sum); the halved wet
      // sums are not said to be stored, so they stay in 64 bits until the output rounds them
      // (and, being 64-bit values, are multiplied and added separately).
      // The two reverberators share nothing, so their order is free: the second one goes first,
      // because only the network's output waits on a long chain of this step's arithmetic
      // (JC's and PRC's outputs are reads of their delays); JC's work then overlaps it.
      const Frame s = algorithm == Algorithm::networkJcBlend
                          ? network.sample<Products>(f32(l - r), mix)
                          : prc.sample<Products>(f32(l - r), mix);
      const Frame j = jc.sample<Products>(f32(l + r), mix);
      // kOutputWet · (0.5 · sum) as (0.5 · kOutputWet) · sum: halving is exact here (these
      // magnitudes are far from the ends of the 64-bit range) and commutes with the product's
      // rounding, so the bits are the same with one multiply less behind the network's chain.
      constexpr double kHalfWet = 0.5 * static_cast<double>(kOutputWet);
      return {f32(kHalfWet * (f64(j.left) + f64(s.right)) + directLeft),
              f32(kHalfWet * (f64(j.right) + f64(s.left)) + directRight)};
    }
  }
  // One reverberator's outputs are floats, so the wet share is an exact product as well.
  return {f32(Products::productPlus(f64(kOutputWet), f64(wet.left), directLeft)),
          f32(Products::productPlus(f64(kOutputWet), f64(wet.right), directRight))};
}

}  // namespace tovra::reverb
