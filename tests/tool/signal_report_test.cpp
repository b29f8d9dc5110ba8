// The render summary: a NaN anywhere in a block (any lane of a vector step or the remainder)
// must show as full scale, and peak and RMS must match the plain definitions whatever the
// block split.
#include "tools/tovra/signal_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tovra::tool {
namespace {

std::vector<float> quietRamp(size_t samples) {
  std::vector<float> sound(samples);
  for (size_t index = 0; index < samples; ++index) {
    sound[index] = 0.001f * static_cast<float>(index % 97) - 0.05f;
  }
  return sound;
}

TEST(SignalReport, ANaNAnywhereIsFullScale) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    size_t frames;
    size_t at;
  };
  // 67 stereo frames: windows of 32 and a rest; 300: windows taken several at a time, then one
  // by one, then a rest. An infinity beside the NaN must not hide it.
  const Case cases[] = {{67, 0},    {67, 1},    {67, 2},    {67, 3},    {67, 5},    {67, 62},
                        {67, 63},   {67, 64},   {67, 130},  {300, 0},   {300, 67},  {300, 191},
                        {300, 255}, {300, 256}, {300, 317}, {300, 511}, {300, 512}, {300, 599}};
  for (const Case& test : cases) {
    SCOPED_TRACE("NaN at sample " + std::to_string(test.at) + " of " +
                 std::to_string(2 * test.frames));
    std::vector<float> sound = quietRamp(2 * test.frames);
    sound[test.at] = nan;
    sound[test.at ^ 1] = infinity;
    SignalReport report(2, test.frames);
    report.Add(sound.data(), test.frames);
    EXPECT_TRUE(std::isinf(report.peak()));
    EXPECT_TRUE(std::isnan(report.rms()));
    // Without the infinity, the NaN alone is full scale.
    sound[test.at ^ 1] = 0.0f;
    SignalReport alone(2, test.frames);
    alone.Add(sound.data(), test.frames);
    EXPECT_EQ(alone.peak(), 1.0);
  }
}

TEST(SignalReport, PeakAndRmsWhateverTheBlocks) {
  std::vector<float> sound = quietRamp(2 * 1000);
  sound[777] = -0.75f;
  sound[1999] = std::numeric_limits<float>::infinity();
  double squares = 0;
  for (size_t index = 0; index < 2 * 999; ++index) {
    squares += static_cast<double>(sound[index]) * sound[index];
  }
  for (size_t block : {1u, 7u, 32u, 1000u}) {
    SCOPED_TRACE("block " + std::to_string(block));
    SignalReport report(2, 1000);
    // The last frame, with an infinity, arrives alone at the end.
    for (size_t frame = 0; frame < 999; frame += block) {
      report.Add(sound.data() + 2 * frame, std::min<size_t>(block, 999 - frame));
    }
    EXPECT_EQ(report.peak(), 0.75);
    EXPECT_NEAR(report.rms(), std::sqrt(squares / (2 * 999)), 1e-12);
    report.Add(sound.data() + 2 * 999, 1);
    EXPECT_TRUE(std::isinf(report.peak()));
    EXPECT_EQ(report.frames(), 1000u);
  }
}

// Whole windows give the same sums to the last bit whether a block holds many of them or each
// arrives alone: the summary of a render does not depend on its block size where the blocks
// fall on window boundaries.
TEST(SignalReport, WholeWindowsSumTheSameTogetherAsAlone) {
  for (int channels : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(channels) + " channels");
    const size_t frames = 40 * SignalReport::kWindow + 5;
    std::vector<float> sound(frames * static_cast<size_t>(channels));
    uint32_t state = 12345;
    for (float& sample : sound) {
      // Full mantissas and magnitudes from 2^-20 to 2^10: sums that round, so that a different
      // order of additions shows.
      state = state * 1664525u + 1013904223u;
      const float mantissa = 1.0f + static_cast<float>(state >> 9) / 8388608.0f;
      sample = std::ldexp((state & 1) != 0 ? -mantissa : mantissa,
                          static_cast<int>((state >> 1) % 31) - 20);
    }
    SignalReport together(channels, frames / 2);
    together.Add(sound.data(), frames);
    SignalReport alone(channels, frames / 2);
    for (size_t frame = 0; frame < frames; frame += SignalReport::kWindow) {
      alone.Add(sound.data() + frame * static_cast<size_t>(channels),
                std::min(SignalReport::kWindow, frames - frame));
    }
    EXPECT_EQ(together.rms(), alone.rms());
    EXPECT_EQ(together.peak(), alone.peak());
    EXPECT_EQ(together.audibleTailFrames(), alone.audibleTailFrames());
  }
}

}  // namespace
}  // namespace tovra::tool
