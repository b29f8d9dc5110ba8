// Cells, spans and coverage of the scanline rasterizer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "renderer/geometry/path_commands.h"
#include "renderer/raster/coverage_rasterizer.h"
#include "renderer/raster/coverage_row.h"
#include "renderer/raster/fixed_point.h"

namespace corvan::renderer::raster {
namespace {

// Feeds polygons in pixel coordinates to CoverageRasterizer, sweeps them into a map from row
// number to spans, and compares that map with coverage worked out by hand. The polygon helper
// supplies the vertices, sweep replays the rows through a CoverageRow, and run builds the expected
// covers. A record owns a copy of its covers, so the results of two shapes can be compared after
// both sweeps are over. A few tests bypass the sweep and check the fixed-point conversion, the
// row's clipping and the gamma table directly.
struct SpanRecord {
  int x;
  std::vector<int> covers;
  friend bool operator==(const SpanRecord&, const SpanRecord&) = default;
};
using Rows = std::map<int64_t, std::vector<SpanRecord>>;

void PrintTo(const SpanRecord& s, std::ostream* os) {
  *os << "{x " << s.x << ":";
  for (int c : s.covers) *os << " " << c;
  *os << "}";
}

// Returns an empty map when RewindRows reports nothing to sweep.
Rows sweep(CoverageRasterizer& rasterizer) {
  Rows rows;
  if (!rasterizer.RewindRows()) return rows;
  CoverageRow row;
  // The row is sized from the outline's bounds once, before the first SweepRow writes into it.
  row.Reset(rasterizer.MinX(), rasterizer.MaxX());
  while (rasterizer.SweepRow(row)) {
    std::vector<SpanRecord>& spans = rows[row.Y()];
    // Spans are numbered from 1, so the last index is NumSpans itself.
    for (int i = 1; i <= row.NumSpans(); ++i) {
      const Span& span = row.SpanAt(i);
      EXPECT_GT(span.Len, 0);
      // The covers are copied because the same CoverageRow is refilled for the next row.
      spans.push_back({span.X, std::vector<int>(span.Covers, span.Covers + span.Len)});
    }
  }
  return rows;
}

// Adds one contour and leaves it open; the caller relies on automatic closing or repeats the first
// point. Calling it twice before a sweep puts two contours into one shape.
void polygon(CoverageRasterizer& r, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  for (auto [x, y] : points) {
    if (first) {
      r.MoveToD(x, y);
    } else {
      r.LineToD(x, y);
    }
    first = false;
  }
}

std::vector<int> run(int count, int cover) {
  return std::vector<int>(static_cast<size_t>(count), cover);
}

// Values are scaled by 256, so 0.5 / 256 lands on exactly 0.5 and rounds to 1, while 0.49 / 256
// rounds to 0. The clamp is symmetric at ±2147483647, and NaN becomes 0.
TEST(FixedTest, UpscaleRoundsHalfAwayFromZeroAndClamps) {
  const struct {
    double in;
    int64_t out;
  } cases[] = {{1.0, 256},      {0.5 / 256, 1},      {-0.5 / 256, -1},      {0.49 / 256, 0},
               {-10.25, -2624}, {1e300, 2147483647}, {-1e300, -2147483647}, {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(Fixed::Upscale(c.in), c.out) << c.in;
  // Truncation goes toward zero: -257 / 256 gives -1, where a flooring shift would give -2.
  EXPECT_EQ(Fixed::Downscale(-257), -1);
  EXPECT_EQ(Fixed::Downscale(511), 1);
}

TEST(RasterizerTest, SquareOnPixelBoundariesIsOneFullSpanPerRow) {
  CoverageRasterizer r;
  polygon(r, {{10, 10}, {20, 10}, {20, 20}, {10, 20}});
  const Rows rows = sweep(r);
  ASSERT_EQ(rows.size(), 10u);
  for (int64_t y = 10; y < 20; ++y) {
    EXPECT_EQ(rows.at(y), (std::vector<SpanRecord>{{10, run(10, 255)}})) << "row " << y;
  }
}

// The square covers the right half of column 10 and the left half of column 20, so a row is 128,
// nine times 255, then 128. The eleven covers adjoin and form a single span.
TEST(RasterizerTest, HalfPixelSquareHasHalfCoveredEdgeColumns) {
  CoverageRasterizer r;
  polygon(r, {{10.5, 10}, {20.5, 10}, {20.5, 20}, {10.5, 20}});
  const Rows rows = sweep(r);
  ASSERT_EQ(rows.size(), 10u);
  std::vector<int> expected = {128};
  const std::vector<int> inner = run(9, 255);
  expected.insert(expected.end(), inner.begin(), inner.end());
  expected.push_back(128);
  for (int64_t y = 10; y < 20; ++y) {
    EXPECT_EQ(rows.at(y), (std::vector<SpanRecord>{{10, expected}})) << "row " << y;
  }
}

// In row 0 the hypotenuse goes from x = 10 down to x = 9, which leaves columns 0 to 8 full and
// cuts column 9 in half.
TEST(RasterizerTest, TriangleFirstRow) {
  CoverageRasterizer r;
  polygon(r, {{0, 0}, {10, 0}, {0, 10}});
  const Rows rows = sweep(r);
  ASSERT_EQ(rows.size(), 10u);
  std::vector<int> expected = run(9, 255);
  expected.push_back(128);
  EXPECT_EQ(rows.at(0), (std::vector<SpanRecord>{{0, expected}}));
  // The hypotenuse crosses each row diagonally: row y is full up to column 8 − y.
  EXPECT_EQ(rows.at(9), (std::vector<SpanRecord>{{0, {128}}}));
}

// Columns 5 to 9 lie in both squares and have winding number 2. Non-zero counts them as inside,
// giving one span of 15; even-odd treats 2 as outside, leaving spans at 0 and 10.
TEST(RasterizerTest, OverlapUnderNonZeroAndEvenOdd) {
  const struct {
    FillingRule rule;
    std::vector<SpanRecord> row;
  } cases[] = {
      {FillingRule::FillNonZero, {{0, run(15, 255)}}},
      {FillingRule::FillEvenOdd, {{0, run(5, 255)}, {10, run(5, 255)}}},
  };
  for (const auto& c : cases) {
    CoverageRasterizer r;
    r.SetFillingRule(c.rule);
    polygon(r, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    polygon(r, {{5, 0}, {15, 0}, {15, 10}, {5, 10}});
    const Rows rows = sweep(r);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.at(3), c.row) << static_cast<int>(c.rule);
  }
}

TEST(RasterizerTest, OpenPolygonIsClosedAutomatically) {
  CoverageRasterizer open;
  polygon(open, {{0, 0}, {10, 0}, {0, 10}});
  CoverageRasterizer closed;
  polygon(closed, {{0, 0}, {10, 0}, {0, 10}, {0, 0}});
  EXPECT_EQ(sweep(open), sweep(closed));
}

TEST(RasterizerTest, AddVertexClosesOnlyWithTheCloseFlag) {
  using namespace geometry;
  auto build = [](unsigned end_cmd, bool call_close) {
    CoverageRasterizer r;
    r.SetAutoClose(false);
    r.AddVertex(PathCmdMoveTo, 0, 0);
    r.AddVertex(PathCmdLineTo, 10, 0);
    r.AddVertex(PathCmdLineTo, 10, 10);
    // The point (99, 99) must not become a vertex: the comparisons below expect the same rows as
    // builds that never pass it.
    if (end_cmd != PathCmdStop) r.AddVertex(end_cmd, 99, 99);
    if (call_close) r.ClosePolygon();
    return sweep(r);
  };
  EXPECT_EQ(build(PathCmdEndPoly, false), build(PathCmdStop, false));
  EXPECT_EQ(build(PathCmdEndPoly | PathFlagsClose, false), build(PathCmdStop, true));
  // Guards the two equalities above: they would prove nothing if the closing edge from (10, 10) to
  // (0, 0) made no difference to the rows.
  EXPECT_NE(build(PathCmdStop, true), build(PathCmdStop, false));
}

// The total coverage of every row, in 1/255 pixels.
std::map<int64_t, int64_t> rowSums(const Rows& rows) {
  std::map<int64_t, int64_t> sums;
  for (const auto& [y, spans] : rows) {
    for (const SpanRecord& s : spans) {
      for (int c : s.covers) sums[y] += c;
    }
  }
  return sums;
}

TEST(RasterizerTest, VeryLongEdgeIsSplitAtItsMidpoint) {
  // An edge 20000 pixels across is rasterized as its two halves, and stays exact: each row's
  // coverage is the row's area of the sliver. The tolerance is the 8-bit quantisation of the
  // 2000 partially covered pixels per row (up to 2 levels each: the 1/256 vertical step and
  // the 256/255 scale of the sum).
  CoverageRasterizer whole;
  polygon(whole, {{0, 0}, {20000, 10}, {0, 10}});
  CoverageRasterizer halves;
  // (10000, 5) is the midpoint of the long edge, so this outline spells out the split by hand.
  polygon(halves, {{0, 0}, {10000, 5}, {20000, 10}, {0, 10}});
  const Rows rows = sweep(whole);
  EXPECT_EQ(rows, sweep(halves));
  const std::map<int64_t, int64_t> sums = rowSums(rows);
  ASSERT_EQ(sums.size(), 10u);
  for (int64_t y = 0; y < 10; ++y) {
    // Row y is covered fully over x < 2000 y and by a triangle of 2000 × 1 / 2 beyond.
    const double area = 2000.0 * static_cast<double>(y) + 1000.0;
    // The tolerance is about 15.7 pixels, against areas from 1000 in row 0 to 19000 in row 9.
    EXPECT_NEAR(static_cast<double>(sums.at(y)) / 255.0, area, 2000 * 2 / 255.0) << "row " << y;
  }
  EXPECT_EQ(whole.MinX(), 0);
  EXPECT_EQ(whole.MaxX(), 20000);
}

TEST(RasterizerTest, ShapeLeftOfTheOriginStillSweeps) {
  CoverageRasterizer r;
  polygon(r, {{-100, -100}, {-90, -100}, {-90, -90}, {-100, -90}});
  const Rows rows = sweep(r);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.at(-95), (std::vector<SpanRecord>{{-100, run(10, 255)}}));
}

TEST(RasterizerTest, CellsBeyondTheLimitAreDropped) {
  // Diagonal zig-zags store about 2000 cells per edge: 600 edges are past the limit.
  CoverageRasterizer r;
  r.MoveToD(0, 0);
  // Each edge moves 1000 pixels across and 1000 down: (1000, 1000), then (0, 2000), and so on.
  for (int i = 0; i < 600; ++i) r.LineToD(i % 2 == 0 ? 1000 : 0, (i + 1) * 1000.0);
  ASSERT_TRUE(r.RewindRows());
  // The count stops exactly at the capacity, and RewindRows above still succeeds with the cells
  // that were kept.
  EXPECT_EQ(r.Outline().TotalCells(), CellBlockLimit * CellBlockSize);
}

TEST(RasterizerTest, NewShapeAfterASweepStartsEmpty) {
  CoverageRasterizer r;
  polygon(r, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  sweep(r);
  // No reset is called in between; cells left over from the first square would add rows 0 to 9 and
  // make the map start at 0.
  polygon(r, {{50, 50}, {60, 50}, {60, 60}, {50, 60}});
  const Rows rows = sweep(r);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.begin()->first, 50);
}

TEST(CoverageRowTest, SpansAreClippedToTheCoversArray) {
  CoverageRow row;
  row.Reset(10, 20);  // columns 10 ... 21
  // Columns 5 to 12 are cut to 10 to 12. The cell at 13 adjoins them and extends the span to four
  // covers, with its own 100 last.
  row.AddSpan(5, 8, 200);
  row.AddCell(13, 100);
  // Column 40 is outside the array and leaves no trace; the span after it is cut from 20 to 29
  // down to 20 and 21.
  row.AddCell(40, 1);
  row.AddSpan(20, 10, 50);
  row.Finalize(3);
  ASSERT_EQ(row.NumSpans(), 2);
  EXPECT_EQ(row.SpanAt(1).X, 10);
  EXPECT_EQ(row.SpanAt(1).Len, 4);
  EXPECT_EQ(row.SpanAt(1).Covers[3], 100);
  EXPECT_EQ(row.SpanAt(2).X, 20);
  EXPECT_EQ(row.SpanAt(2).Len, 2);
  EXPECT_EQ(row.Y(), 3);
}

TEST(GammaTest, DefaultTableIsTheIdentityAndReplacementTruncates) {
  CoverageRasterizer r;
  for (int i = 0; i < 256; ++i) EXPECT_EQ(r.Gamma(i), i);
  r.SetGamma([](double x) { return x * 0.5; });
  EXPECT_EQ(r.Gamma(255), 127);  // 127.5 truncated
  // 3 / 255 halved and scaled back is 1.5, which truncates to 1.
  EXPECT_EQ(r.Gamma(3), 1);
  // The function yields -1 at 0 and 3 at 1, so both ends of the clamp to 0 and 255 are reached.
  r.SetGamma([](double x) { return x * 4 - 1; });
  EXPECT_EQ(r.Gamma(0), 0);
  EXPECT_EQ(r.Gamma(255), 255);
  r.SetGamma([](double) { return std::nan(""); });
  EXPECT_EQ(r.Gamma(200), 0);
}

}  // namespace
}  // namespace corvan::renderer::raster
