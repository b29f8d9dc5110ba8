// Vertex counts, radius normalisation and stroke outlines of the vertex pipeline.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "renderer/geometry/angular_step.h"
#include "renderer/geometry/ellipse.h"
#include "renderer/geometry/path_storage.h"
#include "renderer/geometry/rounded_rect.h"
#include "renderer/geometry/stroke_converter.h"

namespace corvan::renderer::geometry {
namespace {

// Checks the outlines that shapes and strokes produce, before any pixel is involved. Shapes are
// rewound and read vertex by vertex, polylines go through a path store and a stroke converter, and
// the resulting commands and coordinates are compared with counts and positions worked out by
// hand. One helper keeps the final stop command and the other drops it, which matters wherever a
// test checks the size of a list.
constexpr double Pi = std::numbers::pi;

// Rewinds first, so reading starts at the first vertex. The stop is stored before it is tested, so
// a list always ends with it and is never empty.
template <typename Shape>
std::vector<Vertex> drain(Shape& shape) {
  std::vector<Vertex> out;
  shape.Rewind(0);
  for (;;) {
    Vertex v;
    v.cmd = shape.Vertex(v.x, v.y);
    out.push_back(v);
    if (IsStop(v.cmd)) return out;
  }
}

// End-of-polygon and stop commands carry no point and are left out, so a circle with 22 entries
// counts as 20 points.
size_t countPoints(const std::vector<Vertex>& vertices) {
  size_t n = 0;
  for (const Vertex& v : vertices) n += IsVertex(v.cmd) ? 1 : 0;
  return n;
}

TEST(EllipseTest, VertexCountFollowsTheRadius) {
  const struct {
    double radius;
    // Counts grow more slowly than the radius: from 10 to 20 they rise from 20 to 28, about √2
    // times.
    size_t points;
  } cases[] = {{1, 7}, {2, 9}, {3, 11}, {4, 13}, {5, 14}, {6, 16}, {8, 18}, {10, 20}, {20, 28}};
  for (const auto& c : cases) {
    Ellipse ellipse(0, 0, c.radius, c.radius);
    EXPECT_EQ(countPoints(drain(ellipse)), c.points) << "radius " << c.radius;
  }
}

TEST(EllipseTest, CircleStartsAtAngleZeroAndEndsClosed) {
  Ellipse ellipse(50, 50, 10, 10);
  const std::vector<Vertex> v = drain(ellipse);
  // Twenty points, the closing command and the stop.
  ASSERT_EQ(v.size(), 22u);
  EXPECT_EQ(v[0].cmd, PathCmdMoveTo);
  EXPECT_DOUBLE_EQ(v[0].x, 60);
  EXPECT_DOUBLE_EQ(v[0].y, 50);
  EXPECT_EQ(v[1].cmd, PathCmdLineTo);
  // Counter-clockwise in angle: the second point lies below the first (y grows downwards).
  EXPECT_NEAR(v[1].x, 50 + 10 * std::cos(2 * Pi / 20), 1e-12);
  EXPECT_NEAR(v[1].y, 50 + 10 * std::sin(2 * Pi / 20), 1e-12);
  EXPECT_EQ(v[20].cmd, 0x58u);
  EXPECT_EQ(v[21].cmd, PathCmdStop);
}

TEST(EllipseTest, DegenerateRadiiStayBounded) {
  // A NaN radius gives no points; an absurd one a bounded count instead of a cast overflow.
  Ellipse nan(0, 0, std::nan(""), std::nan(""));
  EXPECT_EQ(nan.NumSteps(), 0);
  Ellipse huge(0, 0, 1e300, 1e300);
  EXPECT_EQ(huge.NumSteps(), 65536);
}

TEST(RoundedRectTest, PointsPerCornerFollowTheRadius) {
  const struct {
    double radius;
    // Divided by four corners, radius 10 gives 6 points each and radius 5 gives 5; from 4 down to
    // 2 it stays at 4.
    size_t points;
  } cases[] = {{10, 24}, {5, 20}, {4, 16}, {3, 16}, {2, 16}};
  for (const auto& c : cases) {
    RoundedRect shape(0, 0, 100, 100, c.radius);
    shape.NormalizeRadius();
    const std::vector<Vertex> v = drain(shape);
    EXPECT_EQ(countPoints(v), c.points) << "radius " << c.radius;
    EXPECT_EQ(v.front().cmd, PathCmdMoveTo);
    EXPECT_EQ(v[v.size() - 2].cmd, 0x58u);
  }
}

TEST(RoundedRectTest, ArcsRunCounterClockwiseFromTheTopLeftCorner) {
  RoundedRect shape(20, 10, 0, 0, 10);  // corners in the wrong order are sorted
  // The radius is not normalised here, so it stays 10 although the box is only 10 high. That is
  // why both upper arcs share the centre (10, 10) on the bottom edge.
  const std::vector<Vertex> v = drain(shape);
  // The first arc starts at angle π around (10, 10): the point (0, 10); the second arc ends
  // at 2π around (10, 10): the point (20, 10).
  EXPECT_NEAR(v[0].x, 0, 1e-12);
  EXPECT_NEAR(v[0].y, 10, 1e-12);
  // Six points per corner: the first arc takes entries 0 to 5, the second 6 to 11.
  EXPECT_NEAR(v[5].x, 10, 1e-12);
  EXPECT_NEAR(v[5].y, 0, 1e-12);
  EXPECT_NEAR(v[11].x, 20, 1e-12);
  EXPECT_NEAR(v[11].y, 10, 1e-12);
}

TEST(RoundedRectTest, NarrowBoxShrinksTheRadius) {
  RoundedRect narrow(0, 0, 10, 40, 8);
  narrow.NormalizeRadius();
  for (int corner = 0; corner < 4; ++corner) {
    // Two radii of 8 need 16 units but the box is 10 wide, so they shrink by 10 / 16 to 5. Both
    // axes shrink alike, which keeps the corners round.
    EXPECT_DOUBLE_EQ(narrow.RadiusX(corner), 5);
    EXPECT_DOUBLE_EQ(narrow.RadiusY(corner), 5);
  }
  RoundedRect roomy(0, 0, 100, 40, 8);
  roomy.NormalizeRadius();
  // Here 16 fits into both 100 and 40, so the radius is untouched.
  EXPECT_DOUBLE_EQ(roomy.RadiusX(0), 8);
}

TEST(RoundedRectTest, NegativeOrNaNRadiusGivesSquareCorners) {
  for (double r : {-1.0, -20.0, std::nan("")}) {
    RoundedRect shape(0, 0, 100, 40, r);
    shape.NormalizeRadius();
    EXPECT_EQ(shape.RadiusX(0), 0) << r;
    for (const Vertex& v : drain(shape)) {
      // Only real points are checked; the closing and stop entries are no corners of the box.
      if (!IsVertex(v.cmd)) continue;
      EXPECT_TRUE(v.x == 0 || v.x == 100) << r;
      EXPECT_TRUE(v.y == 0 || v.y == 40) << r;
    }
  }
}

TEST(PathStorageTest, EndPolyOnlyAfterAVertex) {
  PathStorage path;
  // Closing an empty path is ignored, and so is the second of two closings in a row below: the
  // three entries are the move, the line and one end.
  path.EndPoly(PathFlagsClose);
  EXPECT_EQ(path.Size(), 0u);
  path.MoveTo(1, 2);
  path.LineTo(3, 4);
  path.EndPoly(PathFlagsClose);
  path.EndPoly(PathFlagsClose);
  ASSERT_EQ(path.Size(), 3u);
  EXPECT_EQ(path.At(2).Cmd, PathCmdEndPoly | PathFlagsClose);
  path.RemoveAll();
  EXPECT_EQ(path.Size(), 0u);
  EXPECT_EQ(path.Next().cmd, PathCmdStop);
}

// Strokes a polyline with round caps and joins, as the drawing context does.
std::vector<Vertex> strokePolyline(const std::vector<Point>& points, double width) {
  PathStorage path;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0) {
      path.MoveTo(points[i].x, points[i].y);
    } else {
      path.LineTo(points[i].x, points[i].y);
    }
  }
  StrokeConverter<PathStorage> stroke(path);
  stroke.Stroker().SetWidth(width);
  stroke.Stroker().SetLineCap(LineCap::RoundCap);
  stroke.Stroker().SetLineJoin(LineJoin::RoundJoin);
  std::vector<Vertex> out;
  stroke.Rewind(0);
  // The stop ends the loop without being stored, so a path that yields no outline gives an empty
  // list.
  for (Vertex v = stroke.Next(); !IsStop(v.cmd); v = stroke.Next()) out.push_back(v);
  return out;
}

TEST(StrokeTest, TwoPointPolylineIsCapCapClose) {
  const std::vector<Vertex> v = strokePolyline({{0, 0}, {10, 0}}, 2);
  // Each cap: its two side points and n = 3 points between, at steps of π / 4.
  ASSERT_EQ(v.size(), 11u);
  const double step = Pi / 4;
  // The angle is π/2, so the three inner points lie at 3π/4, π and 5π/4, around the far side of
  // the start. The end cap begins at −π/2 and turns through angle 0 instead.
  const double a1 = std::atan2(10.0, -0.0);  // atan2(dy1, −dx1) for the start cap
  const Point expected[] = {
      {0, 1},
      {std::cos(a1 + step), std::sin(a1 + step)},
      {std::cos(a1 + 2 * step), std::sin(a1 + 2 * step)},
      {std::cos(a1 + 3 * step), std::sin(a1 + 3 * step)},
      {0, -1},
      {10, -1},
      {10 + std::cos(-Pi / 2 + step), std::sin(-Pi / 2 + step)},
      {10 + std::cos(-Pi / 2 + 2 * step), std::sin(-Pi / 2 + 2 * step)},
      {10 + std::cos(-Pi / 2 + 3 * step), std::sin(-Pi / 2 + 3 * step)},
      {10, 1},
  };
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(v[i].cmd, i == 0 ? PathCmdMoveTo : PathCmdLineTo) << i;
    EXPECT_NEAR(v[i].x, expected[i].x, 1e-12) << i;
    EXPECT_NEAR(v[i].y, expected[i].y, 1e-12) << i;
  }
  EXPECT_EQ(v[10].cmd, 0x68u);
  // The start cap turns through (−1, 0), left of the start point.
  EXPECT_NEAR(v[2].x, -1, 1e-12);
  EXPECT_NEAR(v[2].y, 0, 1e-12);
}

TEST(StrokeTest, RepeatedPointsAreMerged) {
  // The repeated point would form a segment of zero length, which has no direction to offset from.
  // Once merged, both inputs are the same, so the results are compared exactly and not within a
  // tolerance.
  const std::vector<Vertex> repeated = strokePolyline({{0, 0}, {5, 0}, {5, 0}, {10, 5}}, 3);
  const std::vector<Vertex> plain = strokePolyline({{0, 0}, {5, 0}, {10, 5}}, 3);
  ASSERT_EQ(repeated.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(repeated[i].cmd, plain[i].cmd);
    EXPECT_EQ(repeated[i].x, plain[i].x);
    EXPECT_EQ(repeated[i].y, plain[i].y);
  }
}

TEST(StrokeTest, DegenerateInputGivesNoOutline) {
  // Fewer than two distinct points leave nothing to stroke; even round caps do not turn a single
  // point into a dot.
  EXPECT_TRUE(strokePolyline({{3, 4}}, 2).empty());
  EXPECT_TRUE(strokePolyline({{3, 4}, {3, 4}}, 2).empty());
  EXPECT_TRUE(strokePolyline({}, 2).empty());
}

TEST(StrokeTest, AlmostStraightRoundJoinIsOnePointPerSide) {
  const std::vector<Vertex> v = strokePolyline({{0, 0}, {5, 0}, {10, 0}}, 2);
  // Start cap (5 points), one point at (5, −1), end cap (5), one point at (5, 1), the end.
  ASSERT_EQ(v.size(), 13u);
  // Entries 0 to 4 are the start cap, so the join on one side is entry 5; the end cap takes 6 to
  // 10 and the join on the way back is entry 11.
  EXPECT_NEAR(v[5].x, 5, 1e-12);
  EXPECT_NEAR(v[5].y, -1, 1e-12);
  EXPECT_NEAR(v[11].x, 5, 1e-12);
  EXPECT_NEAR(v[11].y, 1, 1e-12);
  EXPECT_EQ(v[12].cmd, 0x68u);
}

TEST(StrokeTest, SharpRoundJoinIsAnArc) {
  // A right-angle corner of width 10: the outer side gets an arc of radius 5 around (10, 0).
  const std::vector<Vertex> v = strokePolyline({{0, 0}, {10, 0}, {10, 10}}, 10);
  size_t onArc = 0;
  for (const Vertex& p : v) {
    const double r = std::hypot(p.x - 10, p.y - 0);
    // The arc's two end points, (10, −5) and (15, 0), lie on the axes through the corner and are
    // kept out by the tolerances, so only the points between them count.
    if (p.x > 10 + 1e-9 && p.y < -1e-9 && std::fabs(r - 5) < 1e-9) ++onArc;
  }
  // The cast drops the fraction: the number of whole steps that fit into the quarter turn.
  const int n = static_cast<int>((Pi / 2) / AngularStep(5, 1));
  EXPECT_EQ(onArc, static_cast<size_t>(n));
}

TEST(StrokeTest, ClosedPolygonGivesTwoOutlines) {
  PathStorage path;
  path.MoveTo(0, 0);
  path.LineTo(10, 0);
  path.LineTo(10, 10);
  path.ClosePolygon();
  StrokeConverter<PathStorage> stroke(path);
  stroke.Stroker().SetWidth(2);
  stroke.Stroker().SetLineJoin(LineJoin::RoundJoin);
  stroke.Rewind(0);
  std::vector<unsigned> ends;
  size_t moves = 0;
  for (Vertex v = stroke.Next(); !IsStop(v.cmd); v = stroke.Next()) {
    if (IsEndPoly(v.cmd)) ends.push_back(v.cmd);
    if (IsMoveTo(v.cmd)) ++moves;
  }
  EXPECT_EQ(moves, 2u);
  // A closed path has no ends to cap, so each side becomes an outline of its own. The first ends
  // with the same command as the ellipse above, the second with that of an open stroke.
  EXPECT_EQ(ends, (std::vector<unsigned>{0x58, 0x68}));
}

}  // namespace
}  // namespace corvan::renderer::geometry
