// The canvas's shapes: logical units scaled onto the drawing context, opaque colours, the
// one-unit box border, arcs and polylines, and the choice of drawing context per image.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "panelkit/canvas/canvas.h"
#include "panelkit/canvas/pixel_image.h"

namespace corvan::panelkit {
namespace {

using testing::changedPixels;
using testing::pixelBounds;
using testing::pixelImage;

constexpr Color ink{200, 40, 10, 255};
constexpr Color black{0, 0, 0, 255};

TEST(CanvasShapesTest, FillScalesAndIgnoresTheInkAlpha) {
  struct fillCase {
    double scale;
    rect area;
    Color color;
    pixelBounds expected;
  };
  const fillCase cases[] = {
      {1, {10, 10, 10, 10}, ink, {10, 10, 20, 20, 100}},
      {2, {10, 10, 10, 10}, ink, {20, 20, 40, 40, 400}},
      {1.5, {4, 2, 6, 10}, ink, {6, 3, 15, 18, 135}},
      // Shapes are always opaque: an ink with alpha 0 still paints.
      {1, {10, 10, 10, 10}, {200, 40, 10, 0}, {10, 10, 20, 20, 100}},
  };
  for (const fillCase& c : cases) {
    pixelImage image(64, 48, black);
    canvas surface;
    surface.target(image.target(), c.scale);
    surface.fill(c.area, c.color);
    EXPECT_EQ(changedPixels(image, black), c.expected) << "scale " << c.scale;
    EXPECT_EQ(image.at(c.expected.x0, c.expected.y0), ink) << "scale " << c.scale;
  }
}

TEST(CanvasShapesTest, BoxHasABorderOneUnitWide) {
  const Color body{50, 50, 54, 255};
  const Color border{67, 67, 72, 255};
  for (int scale : {1, 2}) {
    pixelImage image(64 * scale, 40 * scale, black);
    canvas surface;
    surface.target(image.target(), scale);
    surface.box({10, 10, 40, 20}, 4, body, border);
    const int s = scale;
    // Across the middle row and the middle column: scale pixels of border on each side.
    for (int i = 0; i < s; ++i) {
      EXPECT_EQ(image.at(10 * s + i, 20 * s), border) << "left, scale " << s;
      EXPECT_EQ(image.at(50 * s - 1 - i, 20 * s), border) << "right, scale " << s;
      EXPECT_EQ(image.at(30 * s, 10 * s + i), border) << "top, scale " << s;
      EXPECT_EQ(image.at(30 * s, 30 * s - 1 - i), border) << "bottom, scale " << s;
    }
    EXPECT_EQ(image.at(11 * s, 20 * s), body) << "scale " << s;
    EXPECT_EQ(image.at(49 * s - 1, 20 * s), body) << "scale " << s;
    EXPECT_EQ(image.at(30 * s, 11 * s), body) << "scale " << s;
    EXPECT_EQ(image.at(30 * s, 29 * s - 1), body) << "scale " << s;
    // Outside the box nothing changed; the rounded corners leave the corner pixel blended.
    EXPECT_EQ(changedPixels(image, black).x0, 10 * s);
    EXPECT_EQ(changedPixels(image, black).x1, 50 * s);
    EXPECT_NE(image.at(10 * s, 10 * s), border);
    EXPECT_NE(image.at(11 * s, 11 * s), body);
  }
}

TEST(CanvasShapesTest, BoxInnerFillHasTheRadiusLessOne) {
  // The inner fill's corner is a radius-3 curve inset by one unit: the pixel just inside its
  // corner is still partly border, the one diagonally further in is pure body.
  const Color body{50, 50, 54, 255};
  const Color border{67, 67, 72, 255};
  pixelImage image(40, 40, black);
  canvas surface;
  surface.target(image.target(), 1);
  surface.box({0, 0, 40, 40}, 4, body, border);
  EXPECT_NE(image.at(1, 1), body);
  EXPECT_NE(image.at(1, 1), border);
  EXPECT_EQ(image.at(3, 3), body);
  // With radius 1 the inner fill has radius 0: a square corner of pure body at (1, 1).
  pixelImage square(40, 40, black);
  surface.target(square.target(), 1);
  surface.box({0, 0, 40, 40}, 1, body, border);
  EXPECT_EQ(square.at(1, 1), body);
}

TEST(CanvasShapesTest, DiscIsScaledAroundItsCentre) {
  pixelImage image(80, 80, black);
  canvas surface;
  surface.target(image.target(), 2);
  surface.disc(20, 20, 10, ink);
  const pixelBounds bounds = changedPixels(image, black);
  EXPECT_EQ(bounds.x0, 20);
  EXPECT_EQ(bounds.x1, 60);
  EXPECT_EQ(bounds.y0, 20);
  EXPECT_EQ(bounds.y1, 60);
  EXPECT_EQ(image.at(40, 40), ink);
}

TEST(CanvasShapesTest, LineWidthAndPointsAreScaled) {
  pixelImage image(60, 30, black);
  canvas surface;
  surface.target(image.target(), 2);
  const std::array<point, 3> points{{{5, 5}, {15, 5}, {15, 12}}};
  surface.line(points, 1, ink);
  // Width 1 at scale 2 is two pixels, centred on y = 10 and x = 30.
  for (int y : {9, 10}) EXPECT_EQ(image.at(20, y), ink) << y;
  for (int y : {8, 11}) EXPECT_EQ(image.at(20, y), black) << y;
  for (int x : {29, 30}) EXPECT_EQ(image.at(x, 18), ink) << x;
  EXPECT_EQ(image.at(31, 18), black);
  // Round caps reach half the width beyond the end points.
  EXPECT_EQ(changedPixels(image, black).y1, 25);

  pixelImage untouched(20, 20, black);
  surface.target(untouched.target(), 1);
  surface.line({}, 3, ink);
  EXPECT_EQ(changedPixels(untouched, black).count, 0);
}

TEST(CanvasShapesTest, ArcPointsFollowTheLengthAndHitBothEnds) {
  struct arcCase {
    const char* name;
    double radius, from, to;
    size_t points;
  };
  const double pi = std::numbers::pi;
  const arcCase cases[] = {
      {"zero sweep", 24, 3 * pi / 4, 3 * pi / 4, 3},
      {"one radian, radius 24: ceil(16) segments", 24, 0, 1, 19},
      {"the same backwards", 24, 1, 0, 19},
      {"the dial's sweep", 24, 3 * pi / 4, 9 * pi / 4, 79},  // ceil(75.4) + 3
      {"a length just over a multiple of 1.5", 1, 0, 3.0000001, 6},
      // 6 × (0.2 / 6) is 0.20000000000000004: the last point must still be exactly at 0.2.
      {"a sweep whose last step rounds off", 24, 0, 0.2, 7},
      {"radius 0", 0, 0, 2, 3},
      {"an absurd radius is bounded", 1e12, 0, 1, 16384 + 3},
      {"a sweep that is not a number", 24, 0, std::nan(""), 0},
  };
  std::vector<point> points;
  for (const arcCase& c : cases) {
    // Centred on the origin, so that no addition hides the last bits of a point.
    arcPoints(0, 0, c.radius, c.from, c.to, points);
    ASSERT_EQ(points.size(), c.points) << c.name;
    if (points.empty()) continue;
    EXPECT_EQ(points.front(), (point{std::cos(c.from) * c.radius, std::sin(c.from) * c.radius}))
        << c.name;
    EXPECT_EQ(points.back(), (point{std::cos(c.to) * c.radius, std::sin(c.to) * c.radius}))
        << c.name;
    if (c.radius > 1e6) continue;
    // Evenly spaced: every chord has the same length.
    const double chord = std::hypot(points[1].x - points[0].x, points[1].y - points[0].y);
    for (size_t i = 1; i < points.size(); ++i) {
      EXPECT_NEAR(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y), chord,
                  1e-9)
          << c.name << " point " << i;
    }
  }
}

TEST(CanvasShapesTest, ArcsTurnClockwiseOnScreen) {
  // From angle 0 (right of the centre) to π/2 the arc passes below the centre, since y grows
  // downwards; nothing is drawn above it.
  pixelImage image(80, 80, black);
  canvas surface;
  surface.target(image.target(), 2);
  surface.arc(20, 20, 10, 0, std::numbers::pi / 2, 2, ink);
  EXPECT_EQ(image.at(59, 40), ink);  // angle 0 at (30, 20)
  EXPECT_EQ(image.at(40, 59), ink);  // angle π/2 at (20, 30)
  EXPECT_EQ(image.at(40, 20), black);
  EXPECT_EQ(image.at(20, 40), black);
  EXPECT_EQ(image.at(54, 54), ink);  // angle π/4
}

TEST(CanvasShapesTest, ANewImageGetsItsOwnContext) {
  pixelImage first(40, 40, black);
  pixelImage second(40, 40, black);
  canvas surface;
  surface.target(first.target(), 1);
  surface.fill({0, 0, 10, 10}, ink);
  surface.target(second.target(), 1);
  surface.fill({20, 20, 10, 10}, ink);
  EXPECT_EQ(changedPixels(first, black), (pixelBounds{0, 0, 10, 10, 100}));
  EXPECT_EQ(changedPixels(second, black), (pixelBounds{20, 20, 30, 30, 100}));

  // The same memory seen with another shape is another image: drawing reaches its lower rows,
  // which a context kept for the old 40 × 40 shape would clip away.
  std::vector<uint8_t> memory(20 * 80 * 4, 0);
  canvas reshaped;
  reshaped.target(renderer::NewImage(memory, 40, 40, 160), 1);
  reshaped.target(renderer::NewImage(memory, 20, 80, 80), 1);
  reshaped.fill({0, 70, 5, 5}, ink);
  EXPECT_EQ(memory[(75 * 20 - 20) * 4], ink.R);
}

TEST(CanvasShapesTest, AScaleThatIsNotPositiveDrawsNothing) {
  for (double scale : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    pixelImage image(40, 40, black);
    canvas surface;
    surface.target(image.target(), scale);
    surface.clear(ink);
    surface.fill({0, 0, 10, 10}, ink);
    surface.disc(20, 20, 5, ink);
    surface.text(2, 30, 12, false, alignLeft, ink, "Mix");
    EXPECT_EQ(changedPixels(image, black).count, 0) << scale;
  }
}

}  // namespace
}  // namespace corvan::panelkit
