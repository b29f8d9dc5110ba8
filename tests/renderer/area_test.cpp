// Cross-check of the geometry by area: the total coverage of a filled or stroked shape equals
// the area of the polygon the pipeline flattened it to, and the area of the true curve
// within the flattening error.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "renderer/context.h"
#include "renderer/geometry/ellipse.h"
#include "renderer/geometry/path_storage.h"
#include "renderer/geometry/rounded_rect.h"
#include "renderer/geometry/stroke_converter.h"

namespace corvan::renderer {
namespace {

using namespace geometry;
constexpr double Pi = std::numbers::pi;
constexpr int Size = 160;

// Shoelace area of every closed outline in a vertex stream, signed by orientation.
class AreaAccumulator {
 public:
  void Add(unsigned cmd, double x, double y) {
    if (IsMoveTo(cmd)) {
      close();
      startX_ = lastX_ = x;
      startY_ = lastY_ = y;
      open_ = true;
    } else if (IsVertex(cmd)) {
      twiceArea_ += lastX_ * y - x * lastY_;
      lastX_ = x;
      lastY_ = y;
    } else if (IsEndPoly(cmd) || IsStop(cmd)) {
      close();
    }
  }
  double Area() {
    close();
    return std::fabs(twiceArea_) / 2;
  }

 private:
  void close() {
    if (!open_) return;
    twiceArea_ += lastX_ * startY_ - startX_ * lastY_;
    open_ = false;
  }
  double twiceArea_ = 0, startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
  bool open_ = false;
};

template <typename Shape>
double shapeArea(Shape& shape) {
  AreaAccumulator area;
  shape.Rewind(0);
  double x = 0, y = 0;
  for (unsigned cmd = shape.Vertex(x, y); !IsStop(cmd); cmd = shape.Vertex(x, y)) {
    area.Add(cmd, x, y);
  }
  return area.Area();
}

double strokeArea(const std::vector<Point>& points, double width) {
  PathStorage path;
  path.MoveTo(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i].x, points[i].y);
  StrokeConverter<PathStorage> stroke(path);
  stroke.Stroker().SetWidth(width);
  stroke.Stroker().SetLineCap(LineCap::RoundCap);
  stroke.Stroker().SetLineJoin(LineJoin::RoundJoin);
  AreaAccumulator area;
  stroke.Rewind(0);
  for (Vertex v = stroke.Next(); !IsStop(v.cmd); v = stroke.Next()) area.Add(v.cmd, v.x, v.y);
  return area.Area();
}

struct Drawn {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(Size * Size * 4);
  Image image = NewImage(bytes, Size, Size, Size * 4);
  std::unique_ptr<Context> context = NewContextForImage(&image);
  Drawn() {
    context->Clear(Black);
    context->SetColor(White);
  }
  // The covered area read from the image: white over black makes the red channel the alpha.
  // The rasterizer's alpha is the exact coverage in 1/256 pixel, with a full pixel (256)
  // stored as 255, so it is read back that way. Dividing every alpha by 255 instead would
  // add up to 1/255 per partly covered pixel, a bias of 0.1 % or more on small shapes that
  // says nothing about the geometry.
  double Coverage() const {
    double sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) sum += bytes[i] == 255 ? 1.0 : bytes[i] / 256.0;
    return sum;
  }
};

struct Case {
  const char* name;
  double coverage;
  double polygon;
  double curve;
  // The flattening error: the outline length times the 1/8-pixel chord deviation.
  double flattening;
};

void expectAreas(const Case& c) {
  EXPECT_NEAR(c.coverage, c.polygon, c.polygon * 0.001) << c.name;
  // Chords lie inside the curve, so the polygon is never larger than the true shape.
  EXPECT_LE(c.polygon, c.curve + 1e-9) << c.name;
  EXPECT_NEAR(c.coverage, c.curve, c.flattening + c.curve * 0.001) << c.name;
}

TEST(AreaTest, FilledCircles) {
  for (double r : {10.0, 17.28, 34.56, 60.0}) {
    Drawn drawn;
    drawn.context->FillCircle(80.3, 79.6, r);
    Ellipse ellipse(80.3, 79.6, r, r);
    expectAreas({"circle", drawn.Coverage(), shapeArea(ellipse), Pi * r * r, 2 * Pi * r / 8});
  }
}

TEST(AreaTest, FilledRoundedRectangles) {
  const struct {
    double x, y, w, h, r;
  } boxes[] = {{10.25, 20.5, 120, 40, 4}, {30, 30, 80, 90, 20}, {5.5, 5.5, 10, 40, 8}};
  for (const auto& b : boxes) {
    Drawn drawn;
    drawn.context->FillRoundedRectangle(b.x, b.y, b.w, b.h, b.r);
    RoundedRect shape(b.x, b.y, b.x + b.w, b.y + b.h, b.r);
    shape.NormalizeRadius();
    const double r = shape.RadiusX(0);
    expectAreas({"rounded rectangle", drawn.Coverage(), shapeArea(shape),
                 b.w * b.h - (4 - Pi) * r * r, 2 * Pi * r / 8});
  }
}

TEST(AreaTest, ThickStrokes) {
  {
    // A straight segment with round caps: a rectangle and one disc.
    const double w = 9.6;
    const std::vector<Point> line = {{20.5, 30.25}, {130, 110.75}};
    Drawn drawn;
    drawn.context->SetLineWidth(w);
    drawn.context->BeginPath();
    drawn.context->MoveTo(line[0].x, line[0].y);
    drawn.context->LineTo(line[1].x, line[1].y);
    drawn.context->Stroke();
    const double length = std::hypot(line[1].x - line[0].x, line[1].y - line[0].y);
    expectAreas({"segment", drawn.Coverage(), strokeArea(line, w), length * w + Pi * w * w / 4,
                 Pi * w / 8});
  }
  {
    // A right-angle corner: two rectangles overlapping in an (w/2)² square on the inside,
    // a quarter disc on the outside and two half-disc caps.
    const double w = 12, h = w / 2;
    const std::vector<Point> corner = {{20, 30}, {120, 30}, {120, 140}};
    Drawn drawn;
    drawn.context->SetLineWidth(w);
    drawn.context->BeginPath();
    for (size_t i = 0; i < corner.size(); ++i) {
      if (i == 0) {
        drawn.context->MoveTo(corner[i].x, corner[i].y);
      } else {
        drawn.context->LineTo(corner[i].x, corner[i].y);
      }
    }
    drawn.context->Stroke();
    const double curve = (100 + 110) * w - h * h + Pi * h * h / 4 + Pi * h * h;
    expectAreas({"corner", drawn.Coverage(), strokeArea(corner, w), curve, 1.5 * Pi * w / 8});
  }
}

}  // namespace
}  // namespace corvan::renderer
