// The block engine against the per-sample reference: for every algorithm and a range of
// rates, states and call sizes, process over whole buffers must give exactly the bits of n
// calls of sample, in place or not, on every build of the block routines.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dsp/flush_denormals.h"
#include "tovra/reverb/reverb_dsp.h"
#include "tovra/reverb/reverb_signal.h"

namespace tovra::reverb {
namespace {

using testing::everyAlgorithm;
using testing::impulseNoiseSilence;
using testing::nameOf;
using testing::Outsiders;
using testing::runSamples;
using testing::Stereo;

constexpr int kFrames = 20000;
constexpr std::size_t kT60Change = 10000;  // the first call boundary from here on gets a new T60

// How the engine is prepared before the comparison starts.
struct Scenario {
  std::string name;
  double rate;  // 0: never set
  // A rate set after a stretch of signal at 48 kHz: lengths change, power-of-two buffers (and
  // their stale `last` values) are kept.
  double changedRate = 0;
  // The reverberation time at the start and from the change on.
  float t60 = 0.7f;
  float laterT60 = 1.3f;
  // A power of two the test signal is scaled by: small ones put the whole signal at or below
  // the smallest normal float, where flush-to-zero and denormals-are-zero decide the result.
  float inputScale = 1;
};

reverbDSP prepare(const Scenario& s, Algorithm algorithm) {
  reverbDSP dsp;
  if (s.rate == 0) {
    return dsp;
  }
  dsp.setRate(s.rate);
  dsp.setT60(s.t60);
  if (s.changedRate != 0) {
    const Stereo warm = impulseNoiseSilence(3000, 3000);
    Stereo out = warm;
    runSamples(dsp, describe(algorithm) == nullptr ? Algorithm::networkJcBlend : algorithm, warm,
               out, 0.6f, 0, 3000);
    runSamples(dsp, Algorithm::prcJcBlend, warm, out, 0.6f, 0, 3000);
    dsp.setRate(s.changedRate);
    dsp.setT60(s.t60);
  }
  return dsp;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Compares the two outputs and reports the first differing frame.
void expectIdentical(const Stereo& expected, const Stereo& actual) {
  for (std::size_t i = 0; i < expected.left.size(); ++i) {
    if (!sameBits(expected.left[i], actual.left[i]) ||
        !sameBits(expected.right[i], actual.right[i])) {
      FAIL() << "frame " << i << ": expected (" << expected.left[i] << ", " << expected.right[i]
             << "), got (" << actual.left[i] << ", " << actual.right[i] << ")";
    }
  }
}

enum class Buffers { separate, inPlace };

// Runs the reference and the block engine side by side from the same state, with the
// reverberation time changed at the same call boundary in both.
void compare(const Scenario& scenario, Algorithm algorithm, int blockSize, Buffers buffers,
             VectorUnit unit) {
  SCOPED_TRACE(scenario.name + ", " + nameOf(algorithm) + ", block " + std::to_string(blockSize) +
               (buffers == Buffers::inPlace ? ", in place" : "") +
               (unit == VectorUnit::avx2   ? ", AVX2"
                : unit == VectorUnit::sse2 ? ", SSE2"
                                           : ", scalar"));
  const float mix = 0.35f;
  Stereo in = impulseNoiseSilence(kFrames, 8000);
  {
    // Scaled with denormals kept, also where the caller has set the guard.
    const unsigned int saved = _mm_getcsr();
    _mm_setcsr(saved & ~(corvan::dsp::ScopedFlushDenormals::kFlushToZero |
                         corvan::dsp::ScopedFlushDenormals::kDenormalsAreZero));
    for (std::size_t i = 0; i < in.left.size(); ++i) {
      in.left[i] *= scenario.inputScale;
      in.right[i] *= scenario.inputScale;
    }
    _mm_setcsr(saved);
  }
  reverbDSP reference = prepare(scenario, algorithm);
  reverbDSP engine = reference;
  Stereo expected = in;
  Stereo actual = in;
  bool changed = false;
  for (std::size_t start = 0; start < in.left.size();) {
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(blockSize), in.left.size() - start);
    if (!changed && start >= kT60Change) {
      reference.setT60(scenario.laterT60);
      engine.setT60(scenario.laterT60);
      changed = true;
    }
    runSamples(reference, algorithm, in, expected, mix, start, n);
    if (buffers == Buffers::inPlace) {
      engine.processUsing(unit, algorithm, actual.left.data() + start, actual.right.data() + start,
                          actual.left.data() + start, actual.right.data() + start,
                          static_cast<int>(n), mix);
    } else {
      engine.processUsing(unit, algorithm, in.left.data() + start, in.right.data() + start,
                          actual.left.data() + start, actual.right.data() + start,
                          static_cast<int>(n), mix);
    }
    start += n;
  }
  expectIdentical(expected, actual);
}

const Scenario kMain{"48 kHz", 48000};
// Signals around the smallest normal float (2^-126): the tails run through denormal values
// (flushed with the guard), and with 2^-135 the input itself is denormal.
const Scenario kNearDenormal{"48 kHz, input at 2^-120", 48000, 0, 0.7f, 1.3f, 0x1p-120f};
const Scenario kDenormalInput{"48 kHz, input at 2^-135", 48000, 0, 0.7f, 1.3f, 0x1p-135f};

// Every build of the block routines: one lane at a time, SSE2 and AVX2. A build this processor
// cannot run is skipped, and says so.
class BlockEngine : public ::testing::TestWithParam<VectorUnit> {
 protected:
  void SetUp() override {
    if (!vectorUnitAvailable(GetParam())) GTEST_SKIP() << "this processor has no AVX2";
  }
};

// 32 frames: the longest call the network's lowpass takes as one part; 100 frames: three whole
// parts and a short one.
TEST_P(BlockEngine, MatchesSampleForEveryAlgorithmAndBlockSize) {
  corvan::dsp::ScopedFlushDenormals guard;
  for (Algorithm algorithm : everyAlgorithm(Outsiders::with)) {
    for (int blockSize : {1, 7, 32, 64, 100, 512, 4096}) {
      for (Buffers buffers : {Buffers::separate, Buffers::inPlace}) {
        compare(kMain, algorithm, blockSize, buffers, GetParam());
      }
    }
  }
}

// Short delays (runs of a few samples), long ones, a buffer that is exactly one longer than
// its length (44.1 kHz: 127 in 128), kept buffers after a rate change, and no rate at all.
TEST_P(BlockEngine, MatchesSampleAcrossRatesAndRateChanges) {
  corvan::dsp::ScopedFlushDenormals guard;
  const Scenario scenarios[] = {kNearDenormal,
                                kDenormalInput,
                                {"8 kHz", 8000},
                                {"44.1 kHz", 44100},
                                {"96 kHz", 96000},
                                {"48 kHz lowered to 44.1 kHz", 48000, 44100},
                                {"48 kHz raised to 50 kHz", 48000, 50000},
                                {"no rate", 0}};
  for (const Scenario& scenario : scenarios) {
    for (Algorithm algorithm : everyAlgorithm()) {
      for (int blockSize : {7, 512}) {
        compare(scenario, algorithm, blockSize, Buffers::separate, GetParam());
      }
    }
  }
}

// The engine expects flushed denormals, but it must match the reference without them too,
// denormal tails included.
TEST_P(BlockEngine, MatchesSampleWithoutTheDenormalGuard) {
  for (const Scenario& scenario : {kMain, kNearDenormal, kDenormalInput}) {
    for (Algorithm algorithm : everyAlgorithm()) {
      compare(scenario, algorithm, 64, Buffers::inPlace, GetParam());
    }
  }
}

// A mix that changes inside one call gives the bits of the reference with the mix changed at
// the same samples: changes off the vector grid, several inside one vector, past the engine's
// 256-sample runs, two at one sample, and inside calls shorter than a vector.
TEST_P(BlockEngine, MixChangesInsideACallMatchTheSampleStep) {
  corvan::dsp::ScopedFlushDenormals guard;
  struct Case {
    int call;
    std::vector<MixSegment> mixes;
  };
  const Case cases[] = {
      {512, {{0, 0.3f}, {64, 0.31f}, {128, 0.29f}, {448, 1.0f}}},
      {700, {{0, 0.0f}, {3, 0.5f}, {255, 0.7f}, {257, 0.7f}, {257, 0.2f}, {699, 0.9f}}},
      {3, {{0, 0.4f}, {1, 0.8f}}},
      // Three segments starting inside one vector (samples 4 to 7).
      {64, {{0, 0.2f}, {5, 0.4f}, {6, 0.6f}, {7, 0.8f}, {33, 0.1f}}},
      {64, {{0, 0.6f}}},
  };
  for (Algorithm algorithm : everyAlgorithm(Outsiders::with)) {
    for (const Case& c : cases) {
      SCOPED_TRACE(nameOf(algorithm) + ", call " + std::to_string(c.call));
      const Stereo in = impulseNoiseSilence(4 * c.call, c.call);
      reverbDSP reference = prepare(kMain, algorithm);
      reverbDSP engine = reference;
      Stereo expected = in;
      Stereo actual = in;
      const MixRun run{c.mixes.data(), static_cast<int>(c.mixes.size()), 0};
      for (std::size_t start = 0; start < in.left.size();
           start += static_cast<std::size_t>(c.call)) {
        run.forEachPart(0, c.call, [&](int from, int to, float mix) {
          runSamples(reference, algorithm, in, expected, mix,
                     start + static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        });
        engine.processUsing(GetParam(), algorithm, in.left.data() + start, in.right.data() + start,
                            actual.left.data() + start, actual.right.data() + start, c.call, run);
      }
      expectIdentical(expected, actual);
    }
  }
}

// Input pairs where forming the reverberators' inputs (the mono half-sum, the blends' sum and
// difference) rounds at its edges: operands far apart, ties, cancellation, sums at the bottom of
// the float range whose half is denormal, denormal operands, signed zeros and the input limit.
// With and without flushed denormals, each pair must give the reference's bits.
TEST_P(BlockEngine, InputSumsThatRoundAtTheirEdgesMatchTheSampleStep) {
  const float pairs[][2] = {
      {1.0f, 0x1p-24f},
      {1.0f, 0x1.8p-24f},
      {1.0f, -0x1p-25f},
      {0x1.fffffep0f, 0x1p-23f},
      {0x1p40f, 0x1p40f},
      {-0x1p40f, 0x1.fffffep39f},
      {0x1.000002p0f, -1.0f},
      {0x1p-126f, 0x1p-149f},
      {0x1.8p-126f, -0x1p-127f},
      {0x1p-149f, 0x1p-149f},
      {0x1p-149f, 0.0f},
      {-0x1p-140f, 0x1.4p-140f},
      {0x1.fffffcp-127f, 0x1p-149f},
      {0.0f, -0.0f},
      {-0.0f, -0.0f},
      {0.3f, 0.3f},
      {-0.7f, 0.2f},
  };
  Stereo in = impulseNoiseSilence(512, 0);
  for (std::size_t i = 0; i < in.left.size(); ++i) {
    const auto& pair = pairs[i % std::size(pairs)];
    in.left[i] = pair[i / std::size(pairs) % 2];
    in.right[i] = pair[1 - i / std::size(pairs) % 2];
  }
  for (const bool flushed : {true, false}) {
    const unsigned int saved = _mm_getcsr();
    constexpr unsigned int kFlush = corvan::dsp::ScopedFlushDenormals::kFlushToZero |
                                    corvan::dsp::ScopedFlushDenormals::kDenormalsAreZero;
    _mm_setcsr(flushed ? saved | kFlush : saved & ~kFlush);
    for (Algorithm algorithm : everyAlgorithm()) {
      SCOPED_TRACE(nameOf(algorithm) + (flushed ? ", flushed" : ", denormals kept"));
      reverbDSP reference = prepare(kMain, algorithm);
      reverbDSP engine = reference;
      Stereo expected = in;
      Stereo actual = in;
      runSamples(reference, algorithm, in, expected, 0.4f, 0, in.left.size());
      engine.processUsing(GetParam(), algorithm, in.left.data(), in.right.data(),
                          actual.left.data(), actual.right.data(), static_cast<int>(in.left.size()),
                          0.4f);
      expectIdentical(expected, actual);
    }
    _mm_setcsr(saved);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, BlockEngine,
                         ::testing::Values(VectorUnit::scalar, VectorUnit::sse2, VectorUnit::avx2),
                         [](const ::testing::TestParamInfo<VectorUnit>& build) {
                           switch (build.param) {
                             case VectorUnit::scalar:
                               return "Scalar";
                             case VectorUnit::sse2:
                               return "Sse2";
                             case VectorUnit::avx2:
                               return "Avx2";
                           }
                           return "Unknown";
                         });

}  // namespace
}  // namespace tovra::reverb
