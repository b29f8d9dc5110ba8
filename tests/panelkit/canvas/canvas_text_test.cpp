// The canvas's text: the anchor for each alignment, snapping to whole pixels, faces at the
// scaled size, the ink's alpha, and clipping at the image edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "panelkit/canvas/canvas.h"
#include "panelkit/canvas/pixel_image.h"
#include "panelkit/canvas/text_width.h"

namespace corvan::panelkit {
namespace {

using testing::changedPixels;
using testing::pixelBounds;
using testing::pixelImage;

constexpr Color black{0, 0, 0, 255};
constexpr Color white{255, 255, 255, 255};

struct textCall {
  double x, y, size;
  bool bold;
  align alignment;
  std::string s;
  Color ink = white;
};

std::vector<uint8_t> drawText(const textCall& call, double scale, int width = 160,
                              int height = 60) {
  pixelImage image(width, height, black);
  canvas surface;
  surface.target(image.target(), scale);
  surface.text(call.x, call.y, call.size, call.bold, call.alignment, call.ink, call.s);
  return image.pixels();
}

TEST(CanvasTextTest, EachAlignmentPutsTheAnchorAtItsEdge) {
  // Right-aligned text ends at its anchor and centred text is centred on it, before the pen
  // snaps to a pixel: anchoring at x + width and x + width / 2 lands on the left-aligned pen.
  // The width is the one of the face drawn with, size × scale pixels, in logical units.
  for (const char* s : {"Mix", "Tovra Reverb", "500 ms", "AV"}) {
    for (double x : {10.0, 12.25, 20.7}) {
      for (double scale : {1.0, 2.0}) {
        const double width = textWidth(12 * scale, true, s) / scale;
        const auto left = drawText({x, 30, 12, true, alignLeft, s}, scale, 320);
        EXPECT_EQ(drawText({x + width, 30, 12, true, alignRight, s}, scale, 320), left)
            << s << " right at " << x << ", scale " << scale;
        EXPECT_EQ(drawText({x + width / 2, 30, 12, true, alignCenter, s}, scale, 320), left)
            << s << " centred at " << x << ", scale " << scale;
      }
    }
  }
}

TEST(CanvasTextTest, AlignedPensSnapFromHalfAPixel) {
  // "AV" at 12 pixels is 967/64 wide, an odd count, so halving it truncates. Anchors chosen
  // to put the aligned pen exactly half a pixel past 10 snap it up to 11; one 1/64 less
  // would snap it down to 10.
  const double width = 967;
  const auto atEleven = drawText({11, 30, 12, false, alignLeft, "AV"}, 1);
  EXPECT_EQ(drawText({(672 + 483) / 64.0, 30, 12, false, alignCenter, "AV"}, 1), atEleven);
  EXPECT_EQ(drawText({(672 + width) / 64.0, 30, 12, false, alignRight, "AV"}, 1), atEleven);
  EXPECT_NE(drawText({(671 + width) / 64.0, 30, 12, false, alignRight, "AV"}, 1), atEleven);
}

TEST(CanvasTextTest, InkLiesBetweenTheAnchorAndItsWidth) {
  pixelImage image(120, 40, black);
  canvas surface;
  surface.target(image.target(), 1);
  surface.text(20, 30, 12, false, alignLeft, white, "HH");
  const pixelBounds ink = changedPixels(image, black);
  const double width = textWidth(12, false, "HH");
  // H has side bearings of about a pixel at this size; its cap height is about 8.6 pixels.
  EXPECT_GE(ink.x0, 20);
  EXPECT_LE(ink.x0, 22);
  EXPECT_LE(ink.x1, 20 + width);
  EXPECT_GE(ink.x1, 20 + width - 2);
  EXPECT_EQ(ink.y1, 30);
  EXPECT_EQ(ink.y0, 21);
}

TEST(CanvasTextTest, PenAndBaselineSnapToWholePixels) {
  struct snapCase {
    textCall call;
    textCall same;
  };
  const snapCase cases[] = {
      {{10.3, 20, 12, false, alignLeft, "Tg"}, {10, 20, 12, false, alignLeft, "Tg"}},
      {{10.6, 20, 12, false, alignLeft, "Tg"}, {11, 20, 12, false, alignLeft, "Tg"}},
      {{10.5, 20, 12, false, alignLeft, "Tg"}, {11, 20, 12, false, alignLeft, "Tg"}},
      // The baseline rounds halves away from zero.
      {{10, 20.5, 12, false, alignLeft, "Tg"}, {10, 21, 12, false, alignLeft, "Tg"}},
      {{10, 20.49, 12, false, alignLeft, "Tg"}, {10, 20, 12, false, alignLeft, "Tg"}},
  };
  for (const snapCase& c : cases) {
    EXPECT_EQ(drawText(c.call, 1), drawText(c.same, 1)) << c.call.x << ", " << c.call.y;
  }
  // The cases above are not vacuous: one pixel to the right is a different drawing.
  EXPECT_NE(drawText({10, 20, 12, false, alignLeft, "Tg"}, 1),
            drawText({11, 20, 12, false, alignLeft, "Tg"}, 1));
}

TEST(CanvasTextTest, FacesAreMadeAtTheScaledSize) {
  // Size 12 at scale 2 is the 24-pixel face: the same pixels as size 24 at scale 1 with the
  // coordinates doubled.
  for (bool bold : {false, true}) {
    EXPECT_EQ(drawText({7.3, 20.25, 12, bold, alignLeft, "Tovra 2.5 s"}, 2, 320, 60),
              drawText({14.6, 40.5, 24, bold, alignLeft, "Tovra 2.5 s"}, 1, 320, 60));
  }
  // After a change of scale the same canvas draws with faces at the new size.
  pixelImage first(320, 60, black);
  pixelImage second(320, 60, black);
  canvas surface;
  surface.target(first.target(), 1);
  surface.text(10, 20, 12, false, alignLeft, white, "Tovra");
  surface.target(second.target(), 2);
  surface.text(10, 20, 12, false, alignLeft, white, "Tovra");
  EXPECT_EQ(second.pixels(), drawText({10, 20, 12, false, alignLeft, "Tovra"}, 2, 320, 60));
  // ... and measuring stays at scale 1 whatever the canvases did.
  EXPECT_EQ(textWidth(12, false, "Tovra"), 1878 / 64.0);
}

TEST(CanvasTextTest, TextKeepsTheInkAlpha) {
  // A stem of 'l' at 24 pixels is fully covered in its middle: that pixel shows the ink's
  // own blend over the background.
  pixelImage opaque(40, 40, black);
  pixelImage half(40, 40, black);
  pixelImage none(40, 40, black);
  canvas surface;
  for (auto [image, alpha] : {std::pair{&opaque, 255}, {&half, 128}, {&none, 0}}) {
    surface.target(image->target(), 1);
    surface.text(10, 30, 24, true, alignLeft, {255, 255, 255, static_cast<uint8_t>(alpha)}, "l");
  }
  int fullX = -1;
  for (int x = 0; x < 40 && fullX < 0; ++x) {
    if (opaque.at(x, 20) == white) fullX = x;
  }
  ASSERT_GE(fullX, 0) << "no fully covered pixel in the stem";
  EXPECT_EQ(half.at(fullX, 20), (Color{128, 128, 128, 255}));
  EXPECT_EQ(changedPixels(none, black).count, 0);
}

TEST(CanvasTextTest, TextIsClippedAtTheImageEdges) {
  // Drawn 20 pixels further left and cut by the left edge, the text's visible part is the
  // same as the matching part of the whole drawing; nothing is written outside the image.
  const textCall whole{13, 25, 15, true, alignLeft, "Tovra Reverb"};
  textCall cut = whole;
  cut.x -= 20;
  const auto wide = drawText(whole, 1, 120, 30);
  const auto narrow = drawText(cut, 1, 60, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      for (int c = 0; c < 4; ++c) {
        ASSERT_EQ(narrow[(y * 60 + x) * 4 + c], wide[(y * 120 + x + 20) * 4 + c]) << x << ", " << y;
      }
    }
  }
  // Far outside, above and below, nothing is drawn and nothing breaks.
  for (double y : {-40.0, 90.0, 1e12}) {
    EXPECT_EQ(drawText({10, y, 12, false, alignLeft, "Tg"}, 1),
              drawText({0, 0, 12, false, alignLeft, ""}, 1))
        << y;
  }
}

TEST(CanvasTextTest, EmptyAndUnusableTextDrawsNothing) {
  const auto blank = drawText({0, 0, 12, false, alignLeft, ""}, 1);
  for (const textCall& call :
       {textCall{10, 30, 12, false, alignLeft, ""}, textCall{10, 30, 0, false, alignLeft, "Mix"},
        textCall{10, 30, -12, false, alignLeft, "Mix"},
        textCall{10, 30, 2000, false, alignLeft, "Mix"},
        textCall{10, 30, std::nan(""), false, alignLeft, "Mix"},
        textCall{std::nan(""), 30, 12, false, alignLeft, "Mix"}}) {
    EXPECT_EQ(drawText(call, 1), blank) << call.size << " " << call.s;
  }
  EXPECT_EQ(textWidth(12, false, ""), 0);
  EXPECT_EQ(textWidth(0, false, "Mix"), 0);
}

}  // namespace
}  // namespace corvan::panelkit
