// The reverb engine's behaviour through its per-sample step: feedbacks, the impulse response of
// the output delays, the dry identities at mix 0, the direct-only algorithms, and which state
// survives rate and reverberation-time changes.
#include "tovra/reverb/reverb_dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/flush_denormals.h"
#include "tovra/reverb/reverb_signal.h"

namespace tovra::reverb {
namespace {

using testing::impulseNoiseSilence;
using testing::nameOf;
using testing::runSamples;
using testing::Stereo;

// Every sample of every delay line of a reverberator, for state comparisons.
template <Reverberator R>
std::vector<double> contents(const R& r) {
  std::vector<double> out;
  auto add = [&out](const auto& taps) {
    for (const auto& t : taps) {
      out.insert(out.end(), t.line.Samples(), t.line.Samples() + t.line.Len());
      out.push_back(t.last);
    }
  };
  add(r.comb);
  add(r.allpass);
  if constexpr (requires { r.output; }) {
    add(r.output);
  }
  return out;
}

bool allZero(const std::vector<double>& v) {
  for (double x : v) {
    if (x != 0) return false;
  }
  return true;
}

class ReverbEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    dsp.setRate(44100);
    dsp.setT60(0.5f);
  }
  corvan::dsp::ScopedFlushDenormals guard;
  reverbDSP dsp;
};

TEST_F(ReverbEngine, CombFeedbacksFollowT60) {
  auto expected = [](int n) {
    return static_cast<float>(std::pow(10.0, -3.0 * n / (0.5 * 44100)));
  };
  EXPECT_EQ(dsp.network.comb[0].feedback, expected(2467));
  for (const combTap& c : dsp.network.comb) EXPECT_EQ(c.feedback, expected(c.length));
  for (const wideCombTap& c : dsp.jc.comb) EXPECT_EQ(c.feedback, expected(c.length));
  for (const combTap& c : dsp.prc.comb) EXPECT_EQ(c.feedback, expected(c.length));
  EXPECT_NEAR(dsp.network.comb[0].feedback, 0.461693f, 1e-6);
}

// The JC algorithm at mix 1: besides the direct 0.2 at frame 0, the left output waits for the
// 211-sample output delay and the right for the 179-sample one.
TEST_F(ReverbEngine, JcImpulseWaitsForTheOutputDelays) {
  int firstLeft = 0, firstRight = 0;
  for (int i = 0; i < 400; ++i) {
    const float in = i == 0 ? 1.0f : 0.0f;
    const Frame out = dsp.sample(Algorithm::jc, in, in, 1.0f);
    if (i == 0) {
      EXPECT_EQ(out.left, 0.2f);
      EXPECT_EQ(out.right, 0.2f);
      continue;
    }
    if (firstLeft == 0 && out.left != 0) firstLeft = i;
    if (firstRight == 0 && out.right != 0) firstRight = i;
  }
  EXPECT_EQ(firstLeft, 211);
  EXPECT_EQ(firstRight, 179);
}

// At mix 0 the single reverberators give 0.8 · mono + 0.2 · input, however busy their delay
// lines are; a left-only input comes out as 0.6 · L and 0.4 · L.
TEST_F(ReverbEngine, MixZeroSingleReverberatorsAreDry) {
  const Stereo in = impulseNoiseSilence(6000, 5000);
  for (Algorithm algorithm : {Algorithm::network, Algorithm::jc, Algorithm::prc}) {
    SCOPED_TRACE(nameOf(algorithm));
    dsp.sample(algorithm, 1, 1, 1.0f);  // something in the loops already
    for (std::size_t i = 0; i < in.left.size(); ++i) {
      const double l = in.left[i], r = in.right[i];
      const double mono = static_cast<float>(0.5 * (l + r));
      const Frame out = dsp.sample(algorithm, in.left[i], in.right[i], 0.0f);
      ASSERT_EQ(out.left, static_cast<float>(double{0.8f} * mono + double{0.2f} * l)) << i;
      ASSERT_EQ(out.right, static_cast<float>(double{0.8f} * mono + double{0.2f} * r)) << i;
    }
    const Frame leftOnly = dsp.sample(algorithm, 0.5f, 0.0f, 0.0f);
    EXPECT_NEAR(leftOnly.left, 0.3f, 1e-7);
    EXPECT_NEAR(leftOnly.right, 0.2f, 1e-7);
  }
}

// At mix 0 the blends give left = L and right = 0.8 · L + 0.2 · R: each reverberator's dry
// share carries the left input.
TEST_F(ReverbEngine, MixZeroBlendsCarryTheLeftInput) {
  for (Algorithm algorithm : {Algorithm::networkJcBlend, Algorithm::prcJcBlend}) {
    SCOPED_TRACE(nameOf(algorithm));
    dsp.sample(algorithm, 1, 1, 1.0f);
    for (int i = 0; i < 3000; ++i) {
      // Multiples of 2^-10: sums and differences are exact, so the identities hold to the bit.
      const float l = static_cast<float>((i * 37) % 2048 - 1024) * 0x1p-10f;
      const float r = static_cast<float>((i * 91) % 2048 - 1024) * 0x1p-10f;
      const Frame out = dsp.sample(algorithm, l, r, 0.0f);
      ASSERT_EQ(out.left, l) << i;
      ASSERT_EQ(out.right, static_cast<float>(double{0.8f} * l + double{0.2f} * r)) << i;
    }
  }
}

// Any other algorithm passes only the direct share and leaves the reverberators untouched.
TEST_F(ReverbEngine, UnknownAlgorithmsGiveTheDirectShareOnly) {
  const Stereo in = impulseNoiseSilence(2000, 1500);
  Stereo out = in;
  runSamples(dsp, Algorithm::networkJcBlend, in, out, 0.4f, 0, 1000);
  reverbDSP untouched = dsp;
  for (Algorithm algorithm : {static_cast<Algorithm>(5), static_cast<Algorithm>(-1)}) {
    for (std::size_t i = 1000; i < 1500; ++i) {
      const Frame f = dsp.sample(algorithm, in.left[i], in.right[i], 0.4f);
      ASSERT_EQ(f.left, static_cast<float>(double{0.2f} * in.left[i]));
      ASSERT_EQ(f.right, static_cast<float>(double{0.2f} * in.right[i]));
    }
  }
  EXPECT_EQ(contents(dsp.network), contents(untouched.network));
  EXPECT_EQ(contents(dsp.jc), contents(untouched.jc));
  EXPECT_EQ(contents(dsp.prc), contents(untouched.prc));
}

// A new reverberation time clears the PRC reverberator at once, so the PRC algorithm falls silent
// on silent input, while the network and JC tails carry on.
TEST_F(ReverbEngine, T60ChangeClearsOnlyThePrcTail) {
  const Stereo in = impulseNoiseSilence(3000, 3000);
  Stereo out = in;
  for (Algorithm algorithm : {Algorithm::network, Algorithm::jc, Algorithm::prc}) {
    runSamples(dsp, algorithm, in, out, 0.5f, 0, 3000);
  }
  const std::vector<double> network = contents(dsp.network);
  const std::vector<double> jc = contents(dsp.jc);
  ASSERT_FALSE(allZero(contents(dsp.prc)));

  dsp.setT60(1.2f);
  EXPECT_TRUE(allZero(contents(dsp.prc)));
  EXPECT_EQ(contents(dsp.network), network);
  EXPECT_EQ(contents(dsp.jc), jc);
  for (Algorithm algorithm : {Algorithm::network, Algorithm::jc, Algorithm::prc}) {
    float energy = 0;
    for (int i = 0; i < 500; ++i) {
      const Frame f = dsp.sample(algorithm, 0, 0, 0.5f);
      energy += std::fabs(f.left) + std::fabs(f.right);
    }
    EXPECT_EQ(energy == 0, algorithm == Algorithm::prc) << nameOf(algorithm);
  }
}

// The same rate again is no change at all: the output continues exactly as without the call.
TEST_F(ReverbEngine, SameRateTwiceChangesNothing) {
  const Stereo in = impulseNoiseSilence(4000, 2000);
  Stereo expected = in, actual = in;
  for (Algorithm algorithm : {Algorithm::prc, Algorithm::prcJcBlend}) {
    runSamples(dsp, algorithm, in, expected, 0.3f, 0, 1500);
  }
  reverbDSP again = dsp;
  again.setRate(44100);
  EXPECT_EQ(again.t60, 0.5f) << "feedbacks stay current";
  for (Algorithm algorithm : {Algorithm::prc, Algorithm::prcJcBlend}) {
    runSamples(dsp, algorithm, in, expected, 0.3f, 1500, 2500);
    runSamples(again, algorithm, in, actual, 0.3f, 1500, 2500);
    for (std::size_t i = 1500; i < 4000; ++i) {
      ASSERT_EQ(actual.left[i], expected.left[i]) << nameOf(algorithm) << " at " << i;
      ASSERT_EQ(actual.right[i], expected.right[i]) << nameOf(algorithm) << " at " << i;
    }
  }
}

// A lower rate keeps the network and JC buffers and their contents (and needs new feedbacks);
// the PRC reverberator starts from silence.
TEST_F(ReverbEngine, RateChangeKeepsPowerOfTwoBuffers) {
  const Stereo in = impulseNoiseSilence(3000, 3000);
  Stereo out = in;
  runSamples(dsp, Algorithm::networkJcBlend, in, out, 0.5f, 0, 3000);
  runSamples(dsp, Algorithm::prc, in, out, 0.5f, 0, 3000);
  const float* networkBuffer = dsp.network.comb[0].line.Samples();
  const double firstSample = networkBuffer[0];
  dsp.setRate(40000);
  EXPECT_EQ(dsp.t60, 0.0f);
  EXPECT_EQ(dsp.network.comb[0].line.Samples(), networkBuffer);
  EXPECT_EQ(dsp.network.comb[0].line.Samples()[0], firstSample);
  EXPECT_FALSE(allZero(contents(dsp.jc)));
  EXPECT_TRUE(allZero(contents(dsp.prc)));
}

TEST_F(ReverbEngine, RejectsRatesAndTimesItCannotUse) {
  const std::vector<int> lengths = {dsp.network.comb[0].length, dsp.prc.comb[1].length};
  for (double rate : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity(), 2 * kMaximumRate}) {
    dsp.setRate(rate);
    EXPECT_EQ(dsp.rate, 44100) << rate;
  }
  EXPECT_EQ(lengths, (std::vector<int>{dsp.network.comb[0].length, dsp.prc.comb[1].length}));
  const float feedback = dsp.jc.comb[0].feedback;
  for (float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()}) {
    dsp.setT60(seconds);
    EXPECT_EQ(dsp.t60, 0.5f) << seconds;
  }
  EXPECT_EQ(dsp.jc.comb[0].feedback, feedback);
}

}  // namespace
}  // namespace tovra::reverb
