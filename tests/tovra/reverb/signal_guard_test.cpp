// One bad sample never poisons the reverb: unusable input is taken as silence on every path of
// the engine, and a broken state is cleared so that the tail is a new engine's at once.
#include "tovra/reverb/signal_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dsp/flush_denormals.h"
#include "reverb_signal.h"
#include "tovra/reverb/reverb_dsp.h"

namespace tovra::reverb {
namespace {

using testing::Stereo;

constexpr double kRate = 48000;
constexpr int kFrames = 52800;          // 1.1 s: the tail a second after the burst
constexpr std::size_t kBurstAt = 1000;  // inside a block chunk, not at its start
constexpr float kInf = std::numeric_limits<float>::infinity();

// How a run reaches the engine: one of the block builds in 512-frame calls, or (no unit) the
// per-sample step.
struct Path {
  const char* name;
  std::optional<VectorUnit> unit;
};

reverbDSP newEngine() {
  reverbDSP dsp;
  dsp.setRate(kRate);
  dsp.setT60(0.5f);
  return dsp;
}

// Runs `in` through `dsp` on `path` in calls of `call` frames, in place when `inPlace` (the
// host's usual buffers).
Stereo run(reverbDSP& dsp, Path path, Algorithm algorithm, float mix, const Stereo& in,
           bool inPlace = false, int call = 512) {
  Stereo out = in;
  const float* left = inPlace ? out.left.data() : in.left.data();
  const float* right = inPlace ? out.right.data() : in.right.data();
  for (int start = 0; start < kFrames; start += call) {
    const int n = std::min(call, kFrames - start);
    const auto at = static_cast<std::size_t>(start);
    if (!path.unit) {
      const MixSegment whole{0, mix};
      dsp.processSamples(algorithm, left + at, right + at, out.left.data() + at,
                         out.right.data() + at, n, MixRun{&whole, 1, 0});
      continue;
    }
    dsp.processUsing(*path.unit, algorithm, left + at, right + at, out.left.data() + at,
                     out.right.data() + at, n, mix);
  }
  return out;
}

std::vector<Path> availablePaths() {
  std::vector<Path> paths{
      {"scalar", VectorUnit::scalar}, {"sse2", VectorUnit::sse2}, {"samples", std::nullopt}};
  if (vectorUnitAvailable(VectorUnit::avx2)) paths.push_back({"avx2", VectorUnit::avx2});
  return paths;
}

// The first frame that is not finite, or -1.
int firstNonFinite(const Stereo& s) {
  for (std::size_t i = 0; i < s.left.size(); ++i) {
    if (!std::isfinite(s.left[i]) || !std::isfinite(s.right[i])) return static_cast<int>(i);
  }
  return -1;
}

// The first frame where a and b differ bit for bit, or -1.
int firstDifference(const Stereo& a, const Stereo& b) {
  for (std::size_t i = 0; i < a.left.size(); ++i) {
    if (std::bit_cast<std::uint32_t>(a.left[i]) != std::bit_cast<std::uint32_t>(b.left[i]) ||
        std::bit_cast<std::uint32_t>(a.right[i]) != std::bit_cast<std::uint32_t>(b.right[i])) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

struct Burst {
  float value;
  std::size_t length;
  bool both;  // both channels, or the left alone
};

// A burst is taken as silence: the output equals, frame for frame, that of a new engine fed
// the same signal with zeros in the burst's place, whatever the algorithm, mix and path.
TEST(SignalGuard, BurstsAreSilenceOnEveryPathAlgorithmAndMix) {
  corvan::dsp::ScopedFlushDenormals flush;
  const Stereo signal = testing::impulseNoiseSilence(kFrames, kFrames);
  std::vector<Burst> bursts;
  for (float value : {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf, 3e38f}) {
    for (std::size_t length : {1u, 4u}) {
      for (bool both : {false, true}) bursts.push_back({value, length, both});
    }
  }
  for (Algorithm algorithm : testing::everyAlgorithm()) {
    for (float mix : {0.0f, 0.3f, 1.0f}) {
      for (const Burst& burst : bursts) {
        Stereo silenced = signal;
        Stereo hit = signal;
        for (std::size_t i = kBurstAt; i < kBurstAt + burst.length; ++i) {
          silenced.left[i] = hit.left[i] = 0;
          hit.left[i] = burst.value;
          if (burst.both) {
            silenced.right[i] = 0;
            hit.right[i] = burst.value;
          }
        }
        reverbDSP reference = newEngine();
        const Stereo expected =
            run(reference, Path{"sse2", VectorUnit::sse2}, algorithm, mix, silenced);
        for (Path path : availablePaths()) {
          SCOPED_TRACE(::testing::Message()
                       << testing::nameOf(algorithm) << ", mix " << mix << ", " << burst.length
                       << " x " << burst.value << (burst.both ? " both" : " left") << ", "
                       << path.name);
          reverbDSP dsp = newEngine();
          const Stereo out = run(dsp, path, algorithm, mix, hit);
          ASSERT_EQ(firstNonFinite(out), -1);
          ASSERT_EQ(firstDifference(out, expected), -1);
        }
      }
    }
  }
}

// One unusable sample in either channel, wherever it falls in a call: inside its vectors or
// among the frames after the last whole vector (calls of 255 frames), is silence as well.
TEST(SignalGuard, AnUnusableSampleAnywhereInACallIsSilence) {
  corvan::dsp::ScopedFlushDenormals flush;
  const Stereo signal = testing::impulseNoiseSilence(kFrames, kFrames);
  constexpr int kCall = 255;
  for (Algorithm algorithm : testing::everyAlgorithm()) {
    for (std::size_t at : {kBurstAt, std::size_t{3 * kCall + 252}, std::size_t{3 * kCall + 254}}) {
      for (bool left : {true, false}) {
        Stereo silenced = signal;
        Stereo hit = signal;
        std::vector<float>& channel = left ? hit.left : hit.right;
        (left ? silenced.left : silenced.right)[at] = 0;
        channel[at] = std::numeric_limits<float>::quiet_NaN();
        reverbDSP reference = newEngine();
        const Stereo expected =
            run(reference, Path{"samples", std::nullopt}, algorithm, 0.3f, silenced, false, kCall);
        for (Path path : availablePaths()) {
          SCOPED_TRACE(::testing::Message() << testing::nameOf(algorithm) << ", frame " << at
                                            << (left ? " left" : " right") << ", " << path.name);
          reverbDSP dsp = newEngine();
          const Stereo out = run(dsp, path, algorithm, 0.3f, hit, false, kCall);
          ASSERT_EQ(firstNonFinite(out), -1);
          ASSERT_EQ(firstDifference(out, expected), -1);
        }
      }
    }
  }
}

// Every delay line of every reverberator filled with a broken value: the engine clears them
// when the output shows it and gives a new engine's output from the first frame on, also in
// place, where the inputs of the chunk are gone once it is written.
TEST(SignalGuard, ABrokenStateIsClearedAndTheTailIsANewEnginesAtOnce) {
  corvan::dsp::ScopedFlushDenormals flush;
  const Stereo signal = testing::impulseNoiseSilence(kFrames, 4000);
  auto fill = [](auto& taps, float value) {
    for (auto& t : taps) {
      for (int i = 0; i < t.line.Len(); ++i) t.line.Write(value);
    }
  };
  for (float broken : {std::numeric_limits<float>::quiet_NaN(), kInf, 1e30f}) {
    for (Algorithm algorithm : testing::everyAlgorithm()) {
      reverbDSP reference = newEngine();
      const Stereo expected =
          run(reference, Path{"sse2", VectorUnit::sse2}, algorithm, 0.3f, signal);
      for (Path path : availablePaths()) {
        for (bool inPlace : {false, true}) {
          SCOPED_TRACE(::testing::Message()
                       << "state " << broken << ", " << testing::nameOf(algorithm) << ", "
                       << path.name << (inPlace ? ", in place" : ""));
          reverbDSP dsp = newEngine();
          fill(dsp.network.comb, broken);
          fill(dsp.network.allpass, broken);
          dsp.network.lowpass = broken;
          fill(dsp.jc.comb, broken);
          fill(dsp.jc.allpass, broken);
          fill(dsp.jc.output, broken);
          fill(dsp.prc.comb, broken);
          fill(dsp.prc.allpass, broken);
          const Stereo out = run(dsp, path, algorithm, 0.3f, signal, inPlace);
          ASSERT_EQ(firstNonFinite(out), -1);
          ASSERT_EQ(firstDifference(out, expected), -1);
        }
      }
    }
  }
}

// The limits themselves: what the engine takes as signal and what it silences.
TEST(SignalGuard, UsableInputIsFiniteAndWithinTheLimit) {
  struct Case {
    float x;
    bool usable;
  };
  const Case cases[] = {
      {0.0f, true},
      {-0.0f, true},
      {1.0f, true},
      {-1e-45f, true},
      {kInputLimit, true},
      {-kInputLimit, true},
      {std::nextafter(kInputLimit, kInf), false},
      {3e38f, false},
      {-kInf, false},
      {kInf, false},
      {std::numeric_limits<float>::quiet_NaN(), false},
      {-std::numeric_limits<float>::quiet_NaN(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(usableInput(c.x) == c.x, c.usable);
    if (!c.usable) {
      EXPECT_EQ(usableInput(c.x), 0.0f);
    }
    // In a run, at each position of the vector loop and of its tail.
    for (int at : {0, 5, 8, 13}) {
      std::vector<float> run(14, 0.5f);
      std::vector<float> other(14, -0.25f);
      run[static_cast<std::size_t>(at)] = c.x;
      EXPECT_EQ(allWithin(run.data(), 14, kInputLimit), c.usable) << "at " << at;
      EXPECT_EQ(bothWithin(run.data(), other.data(), 14, kInputLimit), c.usable) << "at " << at;
      EXPECT_EQ(bothWithin(other.data(), run.data(), 14, kInputLimit), c.usable) << "at " << at;
    }
  }
}

}  // namespace
}  // namespace tovra::reverb
