// Outline building and the row sweep of the rasterizer.
#include "renderer/raster/coverage_rasterizer.h"

#include "renderer/geometry/path_commands.h"
#include "renderer/raster/fixed_point.h"

namespace corvan::renderer::raster {

// Turns path vertices into fixed-point edges that pass through the clipper into the cell store,
// then turns the sorted cells into rows of coverage. Callers add all vertices, call RewindRows
// once, then SweepRow until it returns false; scanY_ carries the position between sweeps. Coverage
// values go through the gamma table, which starts here as the identity.
CoverageRasterizer::CoverageRasterizer() {
  for (int i = 0; i < 256; ++i) gamma_[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
}

void CoverageRasterizer::Reset() {
  outline_.Reset();
  status_ = Status::Initial;
}

void CoverageRasterizer::ClipBox(double x1, double y1, double x2, double y2) {
  Reset();
  clipper_.ClipBox(Fixed::Upscale(x1), Fixed::Upscale(y1), Fixed::Upscale(x2), Fixed::Upscale(y2));
}

void CoverageRasterizer::moveToFixed(int64_t x, int64_t y) {
  // A shape added after a sweep starts from an empty outline.
  if (outline_.Sorted()) Reset();
  // Must run before startX_ and startY_ are overwritten, since the previous contour closes back to
  // its own start.
  if (autoClose_) ClosePolygon();
  startX_ = x;
  startY_ = y;
  clipper_.MoveTo(x, y);
  status_ = Status::MoveTo;
}

void CoverageRasterizer::lineToFixed(int64_t x, int64_t y) {
  clipper_.LineTo(outline_, x, y);
  status_ = Status::LineTo;
}

void CoverageRasterizer::MoveToD(double x, double y) {
  moveToFixed(Fixed::Upscale(x), Fixed::Upscale(y));
}
void CoverageRasterizer::LineToD(double x, double y) {
  lineToFixed(Fixed::Upscale(x), Fixed::Upscale(y));
}
void CoverageRasterizer::MoveTo(int x, int y) {
  moveToFixed(int64_t{x} * SubpixelScale, int64_t{y} * SubpixelScale);
}
void CoverageRasterizer::LineTo(int x, int y) {
  lineToFixed(int64_t{x} * SubpixelScale, int64_t{y} * SubpixelScale);
}

void CoverageRasterizer::ClosePolygon() {
  // Without an open contour this does nothing, so the automatic calls from moveToFixed and
  // RewindRows cannot add a closing edge twice.
  if (status_ == Status::MoveTo || status_ == Status::LineTo) {
    clipper_.LineTo(outline_, startX_, startY_);
    status_ = Status::Closed;
  }
}

void CoverageRasterizer::AddVertex(unsigned cmd, double x, double y) {
  using namespace geometry;
  const unsigned low = cmd & PathCmdMask;
  if (low == PathCmdMoveTo) {
    MoveToD(x, y);
  } else if (low >= PathCmdLineTo && low <= 7 && (cmd & PathCmdEndPoly) == 0) {
    LineToD(x, y);
  } else if (HasCloseFlag(cmd)) {
    ClosePolygon();
  }
}

bool CoverageRasterizer::RewindRows() {
  if (autoClose_) ClosePolygon();
  outline_.SortCells();
  if (outline_.TotalCells() == 0) return false;
  scanY_ = outline_.MinY();
  return true;
}

uint8_t CoverageRasterizer::CalculateAlpha(int64_t area) const {
  // The shift is 9: a full pixel is 256 * 512 = 131072, giving 256, which the final clamp lowers
  // to 255 to fit the table.
  int64_t cover = area >> (SubpixelShift * 2 + 1 - CoverageShift);
  if (cover < 0) cover = -cover;
  if (fillingRule_ == FillingRule::FillEvenOdd) {
    // Folds the winding into a triangle wave: 384 (one and a half layers) becomes 128, and 512
    // (two full layers) becomes 0.
    cover &= CoverageMask2;
    if (cover > CoverageScale) cover = CoverageScale2 - cover;
  }
  if (cover > CoverageMask) cover = CoverageMask;
  return gamma_[static_cast<size_t>(cover)];
}

bool CoverageRasterizer::SweepRow(CoverageRow& row) {
  // Cover is in 1/256 pixel rows, area twice the covered area: both on one scale.
  constexpr int64_t areaScale = int64_t{1} << (SubpixelShift + 1);
  for (;;) {
    if (scanY_ > outline_.MaxY()) return false;
    row.ResetSpans();
    const RowRange range = outline_.Row(scanY_);
    const Cell* const* cells = outline_.SortedCells() + range.Start;
    uint32_t numCells = range.Num;
    int64_t cover = 0;
    while (numCells > 0) {
      const Cell* cell = *cells;
      int64_t x = cell->X;
      int64_t area = cell->Area;
      cover += cell->Cover;
      // Cells of the same column are one pixel.
      while (--numCells > 0) {
        cell = *++cells;
        if (cell->X != x) break;
        area += cell->Area;
        cover += cell->Cover;
      }
      // With zero area the pixel's coverage depends on cover alone, so x stays put and the run
      // below includes this pixel.
      if (area != 0) {
        const uint8_t alpha = CalculateAlpha(cover * areaScale - area);
        if (alpha != 0) row.AddCell(x, alpha);
        ++x;
      }
      if (numCells > 0 && cell->X > x) {
        // No edge crosses the columns up to the next cell, so the cover summed from the left holds
        // for the whole run.
        const uint8_t alpha = CalculateAlpha(cover * areaScale);
        if (alpha != 0) row.AddSpan(x, cell->X - x, alpha);
      }
    }
    // Advances before the emptiness test, so rows without visible coverage are skipped and the
    // next call resumes one row further.
    const int64_t y = scanY_++;
    if (row.NumSpans() > 0) {
      row.Finalize(y);
      return true;
    }
  }
}

}  // namespace corvan::renderer::raster
