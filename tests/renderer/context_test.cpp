// The drawing context's operations on real images: exact pixels for rectangles, circles,
// strokes, clearing and transparent colours.
#include "renderer/context.h"

#include <gtest/gtest.h>

#include <vector>

#include "renderer/engine/engine_2d.h"

namespace corvan::renderer {
namespace {

// Draws through the context into a 64 × 64 image of four bytes per pixel and reads the bytes back,
// so each expectation covers the whole way from a drawing call to memory. The fixture owns the
// bytes, lays an image over them and a context over that image, and clears to black before each of
// its tests. The last test builds its own images instead, one with its rows in reverse order and
// one with no pixels.
constexpr Color Red{255, 0, 0, 255};

class ContextTest : public ::testing::Test {
 protected:
  ContextTest() : bytes_(static_cast<size_t>(Size * Size * 4)) {
    image_ = NewImage(bytes_, Size, Size, Size * 4);
    context_ = NewContextForImage(&image_);
    context_->Clear(Black);
  }

  Color pixel(int x, int y) const {
    // Rows are packed, so pixel (3, 2) starts at byte (2 × 64 + 3) × 4 = 524.
    const size_t i = (static_cast<size_t>(y) * Size + static_cast<size_t>(x)) * 4;
    return {bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]};
  }
  // The red channel over a black background is the coverage of an opaque red shape.
  int coverage(int x, int y) const { return pixel(x, y).R; }

  static constexpr int Size = 64;
  // Drawing lands in these bytes, so they are declared first: members are built in this order and
  // destroyed in reverse, which keeps the bytes alive as long as the image and the context.
  std::vector<uint8_t> bytes_;
  Image image_;
  std::unique_ptr<Context> context_;
};

TEST_F(ContextTest, DefaultsAfterMaking) {
  EXPECT_EQ(context_->Width(), Size);
  EXPECT_EQ(context_->Height(), Size);
  EXPECT_EQ(context_->Engine().FillColorValue(), Black);
  EXPECT_EQ(context_->Engine().LineColorValue(), Black);
  EXPECT_EQ(context_->Engine().LineWidthValue(), 1);
  // A null image gives a null context, while an image without pixels still gives a usable one, as
  // the last test shows.
  EXPECT_EQ(NewContextForImage(nullptr), nullptr);
}

TEST_F(ContextTest, RectangleOnPixelBoundariesSetsExactlyItsPixels) {
  context_->SetColor(Red);
  context_->FillRectangle(10, 10, 10, 10);
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      // The far edges are exclusive: 10 + 10 = 20 is the boundary before pixel 20, so pixel 19 is
      // the last one set.
      const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
      ASSERT_EQ(pixel(x, y), inside ? Red : Black) << x << "," << y;
    }
  }
}

TEST_F(ContextTest, RectangleAtHalfPixelHasHalfCoveredColumns) {
  context_->SetColor(Red);
  // The box runs from 10.5 to 20.5: half of column 10, all of 11 to 19 and half of column 20. Half
  // coverage comes out as 128, not 127.
  context_->FillRectangle(10.5, 10, 10, 10);
  for (int y = 10; y < 20; ++y) {
    EXPECT_EQ(coverage(9, y), 0);
    EXPECT_EQ(coverage(10, y), 128);
    for (int x = 11; x < 20; ++x) EXPECT_EQ(coverage(x, y), 255);
    EXPECT_EQ(coverage(20, y), 128);
    EXPECT_EQ(coverage(21, y), 0);
  }
  EXPECT_EQ(coverage(15, 9), 0);
  EXPECT_EQ(coverage(15, 20), 0);
}

TEST_F(ContextTest, CircleCoversItsCentrePixel) {
  context_->SetColor(Red);
  context_->FillCircle(30, 30, 10);
  EXPECT_EQ(pixel(30, 30), Red);
  // The centre (30, 30) is the corner shared by pixels 29 and 30, so both lie well inside the
  // circle.
  EXPECT_EQ(pixel(29, 29), Red);
  // The rightmost vertex lies at (40, 30): pixel 39 of rows 29 and 30 is partly covered,
  // column 40 and everything beyond the radius is untouched.
  EXPECT_GT(coverage(39, 30), 0);
  EXPECT_LT(coverage(39, 30), 255);
  EXPECT_EQ(coverage(40, 30), 0);
  EXPECT_EQ(coverage(30, 41), 0);
  EXPECT_EQ(coverage(22, 22), 0);  // √2 · 8 ≈ 11.3 from the centre
}

TEST_F(ContextTest, StrokeAlongAPixelRowCentre) {
  context_->SetStrokeColor(Red);
  context_->SetLineWidth(1);
  context_->BeginPath();
  // At width 1 the line fills y from 10 to 11, which is exactly row 10. Its end cap reaches past x
  // = 20, hence the partial pixel there.
  context_->MoveTo(0, 10.5);
  context_->LineTo(20, 10.5);
  context_->Stroke();
  for (int x = 0; x < 20; ++x) EXPECT_EQ(coverage(x, 10), 255) << x;
  EXPECT_GT(coverage(20, 10), 0);
  EXPECT_LT(coverage(20, 10), 255);
  EXPECT_EQ(coverage(21, 10), 0);
  for (int x = 0; x < Size; ++x) {
    EXPECT_EQ(coverage(x, 9), 0);
    EXPECT_EQ(coverage(x, 11), 0);
  }
}

TEST_F(ContextTest, StrokeAlongAPixelBoundarySplitsItsCoverage) {
  context_->SetStrokeColor(Red);
  context_->BeginPath();
  // No width is set, so the default of 1 applies and the line spans y from 9.5 to 10.5, half in
  // row 9 and half in row 10.
  context_->MoveTo(5, 10);
  context_->LineTo(25, 10);
  context_->Stroke();
  for (int x = 5; x < 25; ++x) {
    EXPECT_EQ(coverage(x, 9), 128) << x;
    EXPECT_EQ(coverage(x, 10), 128) << x;
    EXPECT_EQ(coverage(x, 8), 0);
    EXPECT_EQ(coverage(x, 11), 0);
  }
}

TEST_F(ContextTest, ClearReplacesEveryPixelAndForgetsThePath) {
  // The narrow clip box shows that clearing ignores it: pixels outside 10 to 20 must change too.
  context_->Engine().ClipBox(10, 10, 20, 20);
  context_->SetColor(Red);
  context_->BeginPath();
  context_->MoveTo(0, 5.5);
  context_->LineTo(60, 5.5);
  context_->Clear({1, 2, 3, 4});
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) ASSERT_EQ(pixel(x, y), (Color{1, 2, 3, 4}));
  }
  // Row 5 lies outside the old clip box, which would hide a path that had survived the clear, so
  // the box is opened before stroking.
  context_->Engine().ClipBox(0, 0, Size, Size);
  context_->Stroke();
  for (int x = 0; x < Size; ++x) EXPECT_EQ(pixel(x, 5), (Color{1, 2, 3, 4}));
}

TEST_F(ContextTest, ClipBoxLimitsDrawing) {
  context_->Engine().ClipBox(10, 10, 20, 20);
  context_->SetColor(Red);
  context_->FillRectangle(0, 0, Size, Size);
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      // Clip limits are inclusive at both ends, so 11 pixels remain per side, unlike a rectangle's
      // exclusive far edge.
      const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 20;
      ASSERT_EQ(coverage(x, y), inside ? 255 : 0) << x << "," << y;
    }
  }
}

TEST_F(ContextTest, TransparentColourAndOutsideShapesLeaveTheImageAlone) {
  const std::vector<uint8_t> before = bytes_;
  context_->SetColor({255, 255, 255, 0});
  context_->FillRectangle(5, 5, 30, 30);
  context_->FillCircle(30, 30, 20);
  context_->BeginPath();
  context_->MoveTo(0, 0);
  context_->LineTo(60, 60);
  context_->Stroke();
  // With an opaque colour only the position keeps these shapes out; the circle, for one, starts at
  // x = 980.
  context_->SetColor(Red);
  context_->FillRectangle(-100, -100, 10, 10);
  context_->FillCircle(1000, 30, 20);
  context_->FillRoundedRectangle(-50, 10, 40, 20, 5);
  EXPECT_EQ(bytes_, before);
}

TEST_F(ContextTest, TwoStrokesDrawThePolylineTwice) {
  // Translucent, so that a second pass over the same pixels changes them.
  const Color translucent{255, 0, 0, 100};
  auto strokeOnce = [&] {
    context_->BeginPath();
    context_->MoveTo(5, 20.5);
    context_->LineTo(40, 30);
    context_->Stroke();
  };
  context_->SetStrokeColor(translucent);
  context_->SetLineWidth(3);
  strokeOnce();
  const std::vector<uint8_t> once = bytes_;
  // Stroking keeps the path, so a second call without a new path draws the same line again.
  context_->Stroke();
  const std::vector<uint8_t> twice = bytes_;
  EXPECT_NE(twice, once);
  context_->Clear(Black);
  strokeOnce();
  strokeOnce();
  EXPECT_EQ(bytes_, twice);
}

TEST(ContextImageTest, BottomUpImageAndEmptyImage) {
  std::vector<uint8_t> bytes(4 * 4 * 4, 0);
  Image image = NewImage(bytes, 4, 4, -16);
  std::unique_ptr<Context> context = NewContextForImage(&image);
  context->SetColor(Red);
  context->FillRectangle(0, 0, 4, 1);
  // Row 0 of a bottom-up image is the last row in memory.
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Three rows of 16 bytes come first in memory, so the last row starts at byte 48. Opaque red
    // sets channels 0 and 3 there.
    const bool lastRow = i >= 48;
    EXPECT_EQ(bytes[i], lastRow && i % 4 != 1 && i % 4 != 2 ? 255 : 0) << i;
  }

  Image empty = NewImage({}, 0, 0, 0);
  std::unique_ptr<Context> nothing = NewContextForImage(&empty);
  ASSERT_NE(nothing, nullptr);
  nothing->Clear(Red);
  nothing->FillCircle(0, 0, 10);
  nothing->BeginPath();
  nothing->MoveTo(0, 0);
  nothing->LineTo(5, 5);
  nothing->Stroke();
  EXPECT_EQ(nothing->Width(), 0);
}

}  // namespace
}  // namespace corvan::renderer
