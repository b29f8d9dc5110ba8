// The per-sample step's two builds, with separate and with fused exact products, against each
// other: every algorithm, ordinary, loud and denormal signals, with and without the denormal
// guard, must give the same bits.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstring>
#include <string>

#include "dsp/flush_denormals.h"
#include "tovra/reverb/reverb_dsp.h"
#include "tovra/reverb/reverb_signal.h"

namespace tovra::reverb {
namespace {

constexpr int kFrames = 12000;

// Unlike ==, comparing the bytes tells 0 from -0 and accepts two NaNs with the same bits.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Signal {
  std::string name;
  float scale;  // a power of two, so scaling is exact
  bool flushDenormals;
};

class StepArithmeticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the fused step is never called on
    // a processor that lacks it.
    if (bestStepArithmetic() != StepArithmetic::fused) {
      GTEST_SKIP() << "this processor has no FMA";
    }
  }
};

TEST_F(StepArithmeticTest, FusedProductsGiveTheBitsOfSeparateOnes) {
  const unsigned int saved = _mm_getcsr();
  const unsigned int guard = corvan::dsp::ScopedFlushDenormals::kFlushToZero |
                             corvan::dsp::ScopedFlushDenormals::kDenormalsAreZero;
  for (const Signal& signal : {Signal{"ordinary", 1, true}, Signal{"loud", 0x1p30f, true},
                               Signal{"near denormal, unguarded", 0x1p-120f, false},
                               Signal{"denormal input, guarded", 0x1p-135f, true}}) {
    // The scaling needs both guard bits off: 1 times 2^-135 lies below the smallest normal float,
    // 2^-126, and flushing to zero would turn that whole input into silence.
    _mm_setcsr(saved & ~guard);
    testing::Stereo in = testing::impulseNoiseSilence(kFrames, 6000);
    for (int i = 0; i < kFrames; ++i) {
      in.left[static_cast<std::size_t>(i)] *= signal.scale;
      in.right[static_cast<std::size_t>(i)] *= signal.scale;
    }
    // Set only after the scaling; the unguarded case clears the bits even if they were set on
    // entry.
    _mm_setcsr(signal.flushDenormals ? (saved | guard) : (saved & ~guard));
    for (const Algorithm algorithm : testing::everyAlgorithm(testing::Outsiders::with)) {
      SCOPED_TRACE(signal.name + ", " + testing::nameOf(algorithm));
      reverbDSP separate;
      separate.setRate(44100);
      separate.setT60(0.9f);
      // Copied after the rate and time are set, so both engines start from the same lengths,
      // feedbacks and state.
      reverbDSP fused = separate;
      for (int i = 0; i < kFrames; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The mix jumps at frame 6000, just where the noise ends, so the second half compares the
        // tails on silent input.
        const float mix = i < kFrames / 2 ? 0.35f : 1.0f;
        const Frame a = separate.sampleUsing(StepArithmetic::separate, algorithm, in.left[at],
                                             in.right[at], mix);
        const Frame b =
            fused.sampleUsing(StepArithmetic::fused, algorithm, in.left[at], in.right[at], mix);
        if (!sameBits(a.left, b.left) || !sameBits(a.right, b.right)) {
          // FAIL returns from the test at once, so the control register has to be restored here as
          // well as at the end.
          _mm_setcsr(saved);
          FAIL() << "frame " << i << ": separate (" << a.left << ", " << a.right << "), fused ("
                 << b.left << ", " << b.right << ")";
        }
      }
    }
  }
  _mm_setcsr(saved);
}

}  // namespace
}  // namespace tovra::reverb
