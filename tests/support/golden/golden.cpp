// The golden-image comparison with its difference image.
#include "support/golden/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace corvan::testing {

// Compares two images in order of cost and usefulness: dimensions first, then the whole buffer,
// and only on a difference the count of pixels and the picture. The size checks must come first
// because the later steps use the same offsets in both buffers.
RgbaImage DifferenceImage(const RgbaImage& golden, const RgbaImage& actual) {
  RgbaImage diff = golden;
  for (size_t i = 0; i + 3 < diff.pixels.size() && i + 3 < actual.pixels.size(); i += 4) {
    int delta = 0;
    for (size_t c = 0; c < 4; ++c) {
      // The largest channel difference counts, so a change in alpha alone is visible too.
      delta = std::max(delta, std::abs(golden.pixels[i + c] - actual.pixels[i + c]));
    }
    // A difference of 1 gives 68 and one of 48 or more gives 255. Unchanged pixels reach at most
    // 255 / 4 = 63, so a differing pixel has the stronger red.
    diff.pixels[i] =
        static_cast<uint8_t>(delta > 0 ? std::min(255, 64 + delta * 4) : golden.pixels[i] / 4);
    diff.pixels[i + 1] = static_cast<uint8_t>(golden.pixels[i + 1] / 4);
    diff.pixels[i + 2] = static_cast<uint8_t>(golden.pixels[i + 2] / 4);
    diff.pixels[i + 3] = 255;
  }
  return diff;
}

void ExpectMatchesGolden(const RgbaImage& actual, const std::string& goldenPath,
                         const std::string& outputDirectory, const std::string& name) {
  if (std::getenv("TOVRA_REGENERATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
    ASSERT_EQ(WritePng(goldenPath, actual), "");
    GTEST_SKIP() << "golden image regenerated: " << goldenPath;
  }
  RgbaImage golden;
  ASSERT_EQ(ReadPng(goldenPath, golden), "");
  ASSERT_EQ(golden.width, actual.width) << goldenPath;
  ASSERT_EQ(golden.height, actual.height) << goldenPath;
  if (golden.pixels == actual.pixels) return;

  int mismatched = 0;
  for (size_t i = 0; i < golden.pixels.size(); i += 4) {
    // Counts a pixel once, however many of its channels differ.
    mismatched += std::equal(golden.pixels.begin() + static_cast<ptrdiff_t>(i),
                             golden.pixels.begin() + static_cast<ptrdiff_t>(i) + 4,
                             actual.pixels.begin() + static_cast<ptrdiff_t>(i))
                      ? 0
                      : 1;
  }
  const std::filesystem::path out = std::filesystem::path(TOVRA_BUILD_DIR) / outputDirectory;
  std::filesystem::create_directories(out);
  // EXPECT lets the second image and the final message follow even if this write fails.
  EXPECT_EQ(WritePng((out / (name + ".actual.png")).string(), actual), "");
  EXPECT_EQ(WritePng((out / (name + ".diff.png")).string(), DifferenceImage(golden, actual)), "");
  ADD_FAILURE() << mismatched << " pixels differ from " << goldenPath << "; see " << out.string();
}

}  // namespace corvan::testing
