// The fill routines of every vector level write identical bytes, and the dispatch picks the
// widest one the processor has.
#include "renderer/simd/fill_rgba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "renderer/simd/cpu_features.h"
#include "renderer/simd/dispatch.h"

namespace corvan::renderer::simd {
namespace {

std::vector<FillRGBAFunction> availableRoutines() {
  std::vector<FillRGBAFunction> routines = {&FillRGBAGeneric, &FillRGBASSE2};
  if (DetectFeatures().HasAVX2) routines.push_back(&FillRGBAAVX2);
  return routines;
}

TEST(FillRGBATest, EveryRoutineWritesTheSameBytes) {
  // Misaligned starts, lengths around every store width, counts beyond the buffer and buffers
  // whose size is not a multiple of 4: only min(count, size / 4) whole pixels are written.
  for (size_t offset = 0; offset < 5; ++offset) {
    for (size_t size = 0; size < 90; ++size) {
      for (int count : {-1, 0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 21, 40}) {
        const size_t written = count > 0 ? std::min(static_cast<size_t>(count), size / 4) * 4 : 0;
        for (FillRGBAFunction fill : availableRoutines()) {
          std::vector<uint8_t> bytes(offset + size + 8, 0xEE);
          fill(std::span<uint8_t>(bytes.data() + offset, size), 1, 2, 3, 4, count);
          for (size_t i = 0; i < bytes.size(); ++i) {
            const bool inside = i >= offset && i < offset + written;
            ASSERT_EQ(bytes[i], inside ? 1 + (i - offset) % 4 : 0xEE)
                << "offset " << offset << " size " << size << " count " << count << " byte " << i;
          }
        }
      }
    }
  }
}

Features with(bool sse2, bool ssse3, bool sse41, bool avx2, bool force_generic) {
  Features f;
  f.HasSSE2 = sse2;
  f.HasSSSE3 = ssse3;
  f.HasSSE41 = sse41;
  f.HasAVX2 = avx2;
  f.ForceGeneric = force_generic;
  return f;
}

TEST(DispatchTest, ChoiceFollowsTheFeatures) {
  const struct {
    Features features;
    std::string_view name;
    FillRGBAFunction fill;
  } cases[] = {
      {with(true, true, true, true, true), "generic", &FillRGBAGeneric},
      {with(true, true, true, true, false), "avx2", &FillRGBAAVX2},
      {with(false, false, false, false, false), "generic", &FillRGBAGeneric},
      {with(true, true, true, false, false), "sse41", &FillRGBASSE2},
      {with(true, true, false, false, false), "sse2", &FillRGBASSE2},
  };
  for (const auto& c : cases) {
    const Implementation chosen = ChooseImplementation(c.features);
    EXPECT_EQ(chosen.name, c.name);
    EXPECT_EQ(chosen.fillRGBA, c.fill) << c.name;
  }
  const Implementation& active = ActiveImplementation();
  EXPECT_EQ(active.name, ChooseImplementation(DetectFeatures()).name);
  EXPECT_EQ(&active, &ActiveImplementation());
  // Once chosen, the routine set never changes.
  Features generic;
  generic.ForceGeneric = true;
  EXPECT_FALSE(InstallForcedFeatures(generic));
  EXPECT_EQ(ActiveImplementation().name, active.name);
  EXPECT_EQ(DetectFeatures().Architecture, "amd64");
  EXPECT_TRUE(DetectFeatures().HasSSE2);
}

}  // namespace
}  // namespace corvan::renderer::simd
