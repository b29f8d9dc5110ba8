// The embedded fonts, fonts, newFace's size rules and the face's drawing: coverage
// composited source-over in the ink, with straight alpha.
#include "panelkit/fontstore/face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "panelkit/canvas/pixel_image.h"
#include "panelkit/fontstore/embedded.h"
#include "panelkit/fontstore/fonts.h"

namespace corvan::fontstore {
namespace {

using panelkit::testing::changedPixels;
using panelkit::testing::pixelImage;

TEST(FontsTest, TheEmbeddedFilesAreLiberationSans) {
  // Debian's fonts-liberation2 files of version 2.1.5.
  EXPECT_EQ(LiberationSansRegular().size(), 410712u);
  EXPECT_EQ(LiberationSansBold().size(), 414456u);
  const Result<Fonts>& parsed = fonts();
  ASSERT_FALSE(parsed.err) << parsed.err.Text();
  EXPECT_EQ(&parsed, &fonts());
  const Font& regular = parsed.value.Regular;
  const Font& bold = parsed.value.Bold;
  EXPECT_EQ(regular.Family, "Liberation Sans");
  EXPECT_EQ(regular.Style, "Regular");
  EXPECT_EQ(bold.Family, "Liberation Sans");
  EXPECT_EQ(bold.Style, "Bold");
  EXPECT_EQ(regular.UnitsPerEm, 2048);
  EXPECT_EQ(regular.Data.data(), LiberationSansRegular().data());
  EXPECT_EQ(bold.Data.data(), LiberationSansBold().data());
}

TEST(FaceTest, SizesMustRoundToAPositiveSizeWithinTheLimit) {
  for (double size : {0.0, -3.0, 0.0078, std::nan(""), std::numeric_limits<double>::infinity(),
                      maxFaceSize + 1}) {
    auto [face, err] = newFace(false, size);
    EXPECT_EQ(face, nullptr) << size;
    EXPECT_TRUE(err.Text().starts_with("fontstore: face size ")) << err.Text();
    EXPECT_TRUE(err.Text().ends_with(" is not usable")) << err.Text();
  }
  // 0.0079 × 64 rounds half up to 1/64 pixel: the smallest face there is.
  for (double size : {0.0079, 12.0, maxFaceSize}) {
    auto [face, err] = newFace(true, size);
    EXPECT_FALSE(err) << size << ": " << err.Text();
    EXPECT_NE(face, nullptr) << size;
  }
}

TEST(FaceTest, MeasureMatchesTheFontsMetricsAtTheSize) {
  // "Tovra" at 12 pixels from the regular font's tables; at 24 pixels every advance and the
  // kerning double exactly (2048 units per em scale to multiples of 1/64 at both sizes).
  auto [small, smallErr] = newFace(false, 12);
  auto [large, largeErr] = newFace(false, 24);
  ASSERT_FALSE(smallErr || largeErr);
  EXPECT_EQ(small->Measure("Tovra"), 1878);
  EXPECT_EQ(large->Measure("Tovra"), 2 * 1878);
  EXPECT_EQ(small->Measure(""), 0);
}

TEST(FaceTest, CoverageIsCompositedSourceOverWithStraightAlpha) {
  auto [face, err] = newFace(true, 24);
  ASSERT_FALSE(err) << err.Text();
  const panelkit::Color ink{250, 120, 30, 255};

  // On a transparent image a fully covered pixel becomes the ink itself and a partly
  // covered one keeps the ink's colour with the coverage as its alpha.
  pixelImage clear(40, 40);
  face->Draw(clear.target(), 10 * 64, 30, ink, "l");
  int full = 0, partial = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const panelkit::Color c = clear.at(x, y);
      if (c.A == 255) {
        EXPECT_EQ(c, ink) << x << ", " << y;
        ++full;
      } else if (c.A > 0) {
        // The blender rounds the premultiplied colour to a byte before returning to straight
        // alpha, so the premultiplied values agree within one step.
        EXPECT_NEAR(c.R * c.A / 255.0, ink.R * c.A / 255.0, 1.0) << x << ", " << y;
        EXPECT_NEAR(c.G * c.A / 255.0, ink.G * c.A / 255.0, 1.0) << x << ", " << y;
        ++partial;
      }
    }
  }
  EXPECT_GT(full, 0);
  EXPECT_GT(partial, 0);

  // The pen's fraction moves the glyph by a fraction of a pixel: different coverage, same ink.
  pixelImage shifted(40, 40);
  face->Draw(shifted.target(), 10 * 64 + 32, 30, ink, "l");
  EXPECT_NE(shifted.pixels(), clear.pixels());
  EXPECT_EQ(changedPixels(shifted, {}).y0, changedPixels(clear, {}).y0);

  // Over an opaque image, the same glyph drawn twice covers its partial pixels further.
  pixelImage twice(40, 40, {0, 0, 0, 255});
  face->Draw(twice.target(), 10 * 64, 30, ink, "l");
  pixelImage once(40, 40, {0, 0, 0, 255});
  face->Draw(once.target(), 10 * 64, 30, ink, "l");
  face->Draw(twice.target(), 10 * 64, 30, ink, "l");
  EXPECT_NE(twice.pixels(), once.pixels());
  EXPECT_EQ(changedPixels(twice, {0, 0, 0, 255}), changedPixels(once, {0, 0, 0, 255}));
}

}  // namespace
}  // namespace corvan::fontstore
