// Cross-check against an independent renderer: the same geometry drawn by cairo's image
// surface must agree with ours within what the two renderers' different flattening and
// sampling allow, and be identical wherever a pixel lies wholly inside or outside the shape.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "renderer/context.h"

namespace corvan::renderer {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr int Size = 128;

// The tolerance, derived.
//  - Flattening: our curves are chords with their ends on the curve and at most 1/8 pixel
//    inside it; cairo's are chords within its default tolerance of 0.1 pixel, also inside.
//    The two boundaries are therefore at most 1/8 pixel apart, and within one pixel the area
//    between them is at most 1/8 × √2 (the longest boundary piece in a pixel): 45 levels.
//  - Sampling: ours is the exact area at 1/256 pixel; cairo samples 15 sub-rows per pixel
//    with exact horizontal coverage, an error below half a sub-row, 1/30 pixel: 9 levels.
//  - Rounding to 8 bits in each: 1 level each.
// So no pixel may differ by more than 45 + 9 + 2 = 56 levels.
constexpr int MaxPixelDifference = 56;
// Edges are a small part of the image and their differences have both signs; the mean over
// the whole image stays well below one level.
constexpr double MaxMeanDifference = 1.0;
// A pixel whose centre lies this far inside or outside the true shape is covered wholly (or
// not at all) by both: half its diagonal, plus the 1/8-pixel flattening, plus a margin for
// the offset of the almost-straight joins (below 1/2048 of the width) and fixed point.
constexpr double WholePixelMargin = std::numbers::sqrt2 / 2 + 0.125 + 1.0 / 64;

struct Point {
  double x, y;
};

// The signed distance from a point to the true shape: negative inside.
using Distance = std::function<double(double x, double y)>;

struct Shape {
  const char* name;
  std::function<void(Context&)> ours;
  std::function<void(cairo_t*)> cairo;
  Distance distance;
};

std::vector<int> drawOurs(const Shape& shape) {
  std::vector<uint8_t> bytes(Size * Size * 4);
  Image image = NewImage(bytes, Size, Size, Size * 4);
  std::unique_ptr<Context> context = NewContextForImage(&image);
  context->Clear(Black);
  context->SetColor(White);
  shape.ours(*context);
  std::vector<int> coverage(Size * Size);
  for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = bytes[i * 4];
  return coverage;
}

std::vector<int> drawCairo(const Shape& shape) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, Size, Size);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  shape.cairo(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<int> coverage(Size * Size);
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) coverage[y * Size + x] = data[y * stride + x];
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return coverage;
}

double segmentDistance(double x, double y, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// The editor canvas's arc: a polyline of n + 3 points, n = ⌈sweep × radius / 1.5⌉.
std::vector<Point> arcPoints(double cx, double cy, double radius, double from, double to) {
  const int n = static_cast<int>(std::ceil(std::fabs(to - from) * radius / 1.5));
  std::vector<Point> points;
  for (int i = 0; i <= n + 2; ++i) {
    const double angle = from + i * (to - from) / (n + 2);
    points.push_back({cx + std::cos(angle) * radius, cy + std::sin(angle) * radius});
  }
  return points;
}

Shape circle(double cx, double cy, double r) {
  return {"circle", [=](Context& c) { c.FillCircle(cx, cy, r); },
          [=](cairo_t* cr) {
            cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
            cairo_fill(cr);
          },
          [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; }};
}

Shape roundedBox(double x0, double y0, double w, double h, double r) {
  return {"rounded rectangle", [=](Context& c) { c.FillRoundedRectangle(x0, y0, w, h, r); },
          [=](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x0 + r, y0 + r, r, Pi, 1.5 * Pi);
            cairo_arc(cr, x0 + w - r, y0 + r, r, 1.5 * Pi, 2 * Pi);
            cairo_arc(cr, x0 + w - r, y0 + h - r, r, 0, 0.5 * Pi);
            cairo_arc(cr, x0 + r, y0 + h - r, r, 0.5 * Pi, Pi);
            cairo_close_path(cr);
            cairo_fill(cr);
          },
          [=](double x, double y) {
            const double qx = std::fabs(x - (x0 + w / 2)) - (w / 2 - r);
            const double qy = std::fabs(y - (y0 + h / 2)) - (h / 2 - r);
            return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) +
                   std::min(std::max(qx, qy), 0.0) - r;
          }};
}

Shape polyline(const char* name, std::vector<Point> points, double width) {
  return {name,
          [=](Context& c) {
            c.SetLineWidth(width);
            c.BeginPath();
            c.MoveTo(points[0].x, points[0].y);
            for (size_t i = 1; i < points.size(); ++i) c.LineTo(points[i].x, points[i].y);
            c.Stroke();
          },
          [=](cairo_t* cr) {
            cairo_set_line_width(cr, width);
            cairo_move_to(cr, points[0].x, points[0].y);
            for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
            cairo_stroke(cr);
          },
          [=](double x, double y) {
            double d = 1e300;
            for (size_t i = 1; i < points.size(); ++i) {
              d = std::min(d, segmentDistance(x, y, points[i - 1], points[i]));
            }
            return d - width / 2;
          }};
}

TEST(CairoCrossCheckTest, EditorShapesAgree) {
  const double dialAngle = 3 * Pi / 4 + 1.5 * Pi * 0.62;
  const Shape shapes[] = {
      circle(64.3, 63.7, 17.28),
      circle(60, 61.5, 34.56),
      circle(20.5, 100.25, 3.5),
      roundedBox(10.5, 40, 100, 24, 4),
      roundedBox(20, 14.25, 88, 60, 12.5),
      polyline("track arc", arcPoints(64, 64, 24, 3 * Pi / 4, 9 * Pi / 4), 4.8),
      polyline("track arc at scale 2", arcPoints(64, 64, 48, 3 * Pi / 4, 9 * Pi / 4), 9.6),
      polyline("value arc", arcPoints(60.7, 66.2, 24, 3 * Pi / 4, dialAngle), 4.8),
      polyline("pointer",
               {{64 + std::cos(dialAngle) * 7.2, 64 + std::sin(dialAngle) * 7.2},
                {64 + std::cos(dialAngle) * 14.88, 64 + std::sin(dialAngle) * 14.88}},
               2.4),
      polyline("chevron", {{88, 68}, {92, 72}, {96, 68}}, 1.5),
      polyline("chevron at scale 2", {{76, 36}, {84, 44}, {92, 36}}, 3),
      polyline("rule", {{14, 35.5}, {106, 35.5}}, 1),
  };
  for (const Shape& shape : shapes) {
    const std::vector<int> ours = drawOurs(shape);
    const std::vector<int> theirs = drawCairo(shape);
    int maxDifference = 0;
    double sumDifference = 0;
    int wholeMismatches = 0;
    int edgePixels = 0;
    for (int y = 0; y < Size; ++y) {
      for (int x = 0; x < Size; ++x) {
        const int i = y * Size + x;
        const int difference = std::abs(ours[i] - theirs[i]);
        maxDifference = std::max(maxDifference, difference);
        sumDifference += difference;
        const double d = shape.distance(x + 0.5, y + 0.5);
        if (d < -WholePixelMargin) {
          wholeMismatches += (ours[i] != 255 || theirs[i] != 255) ? 1 : 0;
        } else if (d > WholePixelMargin) {
          wholeMismatches += (ours[i] != 0 || theirs[i] != 0) ? 1 : 0;
        } else {
          ++edgePixels;
        }
      }
    }
    const double mean = sumDifference / (Size * Size);
    EXPECT_LE(maxDifference, MaxPixelDifference) << shape.name;
    EXPECT_LT(mean, MaxMeanDifference) << shape.name;
    EXPECT_EQ(wholeMismatches, 0) << shape.name;
    EXPECT_GT(edgePixels, 0) << shape.name;
    std::printf("%-24s max %2d  mean %.4f  mean over edge pixels %.3f\n", shape.name, maxDifference,
                mean, sumDifference / edgePixels);
  }
}

}  // namespace
}  // namespace corvan::renderer
