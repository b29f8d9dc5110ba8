// The reverb engine: one network, one JC and one PRC reverberator, their delay lengths adapted
// to the sample rate, every comb feedback derived from one reverberation time, and the
// algorithms (algorithm.h) that combine inputs and outputs.
//
// Threads: setRate and setT60 run where the owner prepares processing (setRate allocates);
// sample and process run on the audio thread, never allocate and expect flush-to-zero and
// denormals-are-zero to be set (corvan::dsp::ScopedFlushDenormals).
#pragma once

#include "tovra/reverb/algorithm.h"
#include "tovra/reverb/jc_reverb.h"
#include "tovra/reverb/network_reverb.h"
#include "tovra/reverb/prc_reverb.h"
#include "tovra/reverb/rounding.h"

namespace tovra::reverb {

// The share of the reverberated signal and of the direct input in the engine's output
// (32-bit constants: 0.800000011920929 and 0.20000000298023224).
inline constexpr float kOutputWet = 0.8f;
inline constexpr float kOutputDirect = 0.2f;

// Rates the engine accepts; setRate ignores any other value (zero, negative, not a number or
// so high that delay buffers would not fit in memory).
inline constexpr double kMaximumRate = 1536000;

// The vector instructions the block engine runs on: SSE2 pairs (every x86-64 processor) or
// 256-bit AVX2, chosen once per process by what the processor supports. `scalar` runs the
// same block routines one sample at a time, for comparison.
enum class VectorUnit { scalar, sse2, avx2 };
VectorUnit bestVectorUnit() noexcept;
// Whether this processor can run `unit`.
bool vectorUnitAvailable(VectorUnit unit) noexcept;

// How the per-sample step forms its exact products (exact_products.h): separately, on every
// processor, or fused, on one with AVX2 and FMA. The result is the same.
enum class StepArithmetic { separate, fused };
StepArithmetic bestStepArithmetic() noexcept;

template <class Unit>
struct chunkIO;

struct reverbDSP {
  networkReverb network;
  jcReverb jc;
  prcReverb prc;
  double rate = 0;  // the rate the lengths were computed for; 0 until set
  float t60 = 0;    // seconds the feedbacks were computed for; 0 when they must be recomputed

  // Adapts every delay length to `rate` (allocates) and marks the feedbacks stale. Does nothing
  // for the current rate or for a rate outside (0, kMaximumRate].
  void setRate(double newRate);
  // Recomputes the 12 comb feedbacks for a new reverberation time and clears the PRC
  // reverberator. Does nothing for the current value, or for a time that is not a positive
  // finite number (it would make the combs grow without bound).
  void setT60(float seconds) {
    // The common case, an unchanged time, costs no call.
    if (seconds != t60) changeT60(seconds);
  }
  // One stereo step of `algorithm` (a value outside the table gives only the direct share). An
  // input sample that is not finite, or beyond kInputLimit, is taken as silence, so every result
  // is finite; an output beyond kOutputLimit shows a state broken some other way, and the
  // reverberators are cleared and the step taken again. The block entry points below do the
  // same for each run of up to kBlockLength steps, judging the state by the run's last frame.
  Frame sample(Algorithm algorithm, float left, float right, float mix) noexcept;
  // sample with the given arithmetic (fused falls back to separate where the processor lacks
  // it); the result is the same with either.
  Frame sampleUsing(StepArithmetic arithmetic, Algorithm algorithm, float left, float right,
                    float mix) noexcept;
  // Clears every reverberator's delays and filter: the state of a new engine at this rate and
  // reverberation time.
  void clear() noexcept;
  // n steps of sample over whole buffers, bit for bit the same as n calls of sample. An
  // output may be the same buffer as an input; otherwise buffers must not overlap.
  void process(Algorithm algorithm, const float* inL, const float* inR, float* outL, float* outR,
               int n, float mix) noexcept;
  // process on the given vector unit (AVX2 falls back to SSE2 where the processor lacks it);
  // the result is the same on every one.
  void processUsing(VectorUnit unit, Algorithm algorithm, const float* inL, const float* inR,
                    float* outL, float* outR, int n, float mix) noexcept;
  // process with the mix changing inside the run: sample i takes the mix of the last segment of
  // `mixes` that starts at or before it (the first starts at or before 0). Bit for bit the same
  // as one call of process per segment.
  void process(Algorithm algorithm, const float* inL, const float* inR, float* outL, float* outR,
               int n, const MixRun& mixes) noexcept;
  void processUsing(VectorUnit unit, Algorithm algorithm, const float* inL, const float* inR,
                    float* outL, float* outR, int n, const MixRun& mixes) noexcept;
  // n calls of sample, each with its mix from the schedule: what process does for runs too
  // short for the block routines, and for buffers the block routines do not allow (an output
  // that is the other channel's input), since each step reads both inputs before it writes.
  [[gnu::noinline]] void processSamples(Algorithm algorithm, const float* inL, const float* inR,
                                        float* outL, float* outR, int n,
                                        const MixRun& mixes) noexcept;

 private:
  void changeT60(float seconds);
  // visit(reverberator) for each of the three, in a fixed order.
  template <class Visit>
  void forEachReverberator(Visit&& visit) {
    visit(network);
    visit(jc);
    visit(prc);
  }
  // The per-sample path (reverb_step.cpp): sample's two builds, and processSamples's build for
  // AVX2 and FMA.
  [[gnu::noinline]] Frame sampleSeparate(Algorithm algorithm, float left, float right,
                                         float mix) noexcept;
  [[gnu::noinline]] Frame sampleFused(Algorithm algorithm, float left, float right,
                                      float mix) noexcept;
  [[gnu::noinline]] void processSamplesFused(Algorithm algorithm, const float* inL,
                                             const float* inR, float* outL, float* outR, int n,
                                             const MixRun& mixes) noexcept;
  // processSamples's loop, with the step inline: a short call makes no call per frame.
  template <class Products>
  [[gnu::always_inline]] void stepEach(Algorithm algorithm, const float* inL, const float* inR,
                                       float* outL, float* outR, int n,
                                       const MixRun& mixes) noexcept;
  // sample's body: the guard around step.
  template <class Products>
  [[gnu::always_inline]] Frame guardedStep(Algorithm algorithm, float left, float right,
                                           float mix) noexcept;
  // sample without the guard: the reverberators' step itself, inline in every caller.
  template <class Products>
  [[gnu::always_inline]] Frame step(Algorithm algorithm, float left, float right,
                                    float mix) noexcept;
  // The step again after clear(), for a step whose output showed a broken state.
  [[gnu::cold, gnu::noinline]] Frame recoverStep(Algorithm algorithm, float left, float right,
                                                 float mix) noexcept;
  // One chunk of at most kBlockLength steps on `unit`, guarded like sample: a chunk with an
  // unusable input runs again from work.usableLeft/Right, the inputs with it silenced.
  void guardedChunk(VectorUnit unit, Algorithm algorithm, const float* inL, const float* inR,
                    float* outL, float* outR, int n, const MixRun& mix) noexcept;
  // The chunk routines: false, with no state changed, when an input sample is not usable.
  bool runChunk(VectorUnit unit, Algorithm algorithm, const float* inL, const float* inR,
                float* outL, float* outR, int n, const MixRun& mix) noexcept;
  // The chunk again after clear(), from the inputs its first run kept (an output may have
  // overwritten them); outputs still out of range, which no ordinary reverberation time
  // gives, become silence.
  [[gnu::cold, gnu::noinline]] void recoverChunk(VectorUnit unit, Algorithm algorithm, float* outL,
                                                 float* outR, int n, const MixRun& mix) noexcept;
  void sampleEach(Algorithm algorithm, const float* inL, const float* inR, float* outL, float* outR,
                  int n, float mix) noexcept;
  // The entry points' common body: the chunks on `unit`, or processSamples.
  void run(VectorUnit unit, Algorithm algorithm, const float* inL, const float* inR, float* outL,
           float* outR, int n, const MixRun& mix) noexcept;

  template <class Unit>
  bool processChunk(Algorithm algorithm, const float* inL, const float* inR, float* outL,
                    float* outR, int n, const MixRun& mix) noexcept;
  // processChunk's two shapes of algorithm, on the chunk's buffers (reverb_dsp.cpp); false,
  // with no state touched, for an input sample that is not usable.
  template <class Unit>
  bool processSingleChunk(Algorithm algorithm, const chunkIO<Unit>& io, const MixRun& mix) noexcept;
  template <class Unit>
  bool processBlendChunk(Algorithm algorithm, const chunkIO<Unit>& io, const MixRun& mix) noexcept;
  bool processChunkScalar(Algorithm algorithm, const float* inL, const float* inR, float* outL,
                          float* outR, int n, const MixRun& mix) noexcept;
  bool processChunkPortable(Algorithm algorithm, const float* inL, const float* inR, float* outL,
                            float* outR, int n, const MixRun& mix) noexcept;
  bool processChunkAvx2(Algorithm algorithm, const float* inL, const float* inR, float* outL,
                        float* outR, int n, const MixRun& mix) noexcept;

  struct Work {
    alignas(32) double inputLeft[kBlockLength];
    alignas(32) double inputRight[kBlockLength];
    alignas(32) float first[kBlockLength];  // a reverberator's input
    alignas(32) double firstWide[kBlockLength];
    alignas(32) float second[kBlockLength];  // the blend's second reverberator's input
    alignas(32) double secondWide[kBlockLength];
    alignas(32) float usableLeft[kBlockLength];  // the inputs as the guard lets them through
    alignas(32) float usableRight[kBlockLength];
  };
  Work work{};
};

}  // namespace tovra::reverb
