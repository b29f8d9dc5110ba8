// Edge to cell conversion: each edge is walked row by row, and within a row cell by cell,
// with exact integer division so that neighbouring edges share their cell boundaries.
#include "renderer/raster/cell_store.h"

#include <algorithm>

#include "renderer/raster/fixed_point.h"

namespace corvan::renderer::raster {
namespace {

constexpr int64_t NoCell = 2147483647;
constexpr int64_t BoundsStartMin = 2147483647;
constexpr int64_t BoundsStartMax = -2147483647 - 1;
// Edges of 16384 pixels or more across are halved first, so that the products below stay
// far inside 64 bits.
constexpr int64_t LongestEdge = 4194303;

}  // namespace

CellStore::CellStore() { Reset(); }

void CellStore::Reset() {
  numCells_ = 0;
  currCell_ = {NoCell, NoCell, 0, 0};
  minX_ = BoundsStartMin;
  minY_ = BoundsStartMin;
  maxX_ = BoundsStartMax;
  maxY_ = BoundsStartMax;
  sorted_ = false;
}

void CellStore::extendBounds(int64_t x, int64_t y) {
  minX_ = std::min(minX_, x);
  maxX_ = std::max(maxX_, x);
  minY_ = std::min(minY_, y);
  maxY_ = std::max(maxY_, y);
}

void CellStore::addCurrCell() {
  if ((currCell_.Cover | currCell_.Area) == 0) return;
  if ((numCells_ & CellBlockMask) == 0) {
    const uint32_t block = numCells_ >> CellBlockShift;
    // A shape past the limit is drawn incompletely rather than growing without bound.
    if (block >= CellBlockLimit) return;
    if (block >= cells_.size()) {
      if (cells_.size() == cells_.capacity()) cells_.reserve(cells_.size() + CellBlockPool);
      cells_.push_back(std::make_unique<Cell[]>(CellBlockSize));
    }
  }
  cells_[numCells_ >> CellBlockShift][numCells_ & CellBlockMask] = currCell_;
  ++numCells_;
  extendBounds(currCell_.X, currCell_.Y);
}

void CellStore::setCurrCell(int64_t x, int64_t y) {
  if (currCell_.X == x && currCell_.Y == y) return;
  addCurrCell();
  currCell_ = {x, y, 0, 0};
}

void CellStore::renderHLine(int64_t ey, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  int64_t ex1 = x1 >> SubpixelShift;
  const int64_t ex2 = x2 >> SubpixelShift;
  const int64_t fx1 = x1 & SubpixelMask;
  const int64_t fx2 = x2 & SubpixelMask;

  if (y1 == y2) {
    setCurrCell(ex2, ey);
    return;
  }
  if (ex1 == ex2) {
    const int64_t delta = y2 - y1;
    currCell_.Cover += delta;
    currCell_.Area += (fx1 + fx2) * delta;
    return;
  }

  int64_t p = (SubpixelScale - fx1) * (y2 - y1);
  int64_t first = SubpixelScale;
  int64_t incr = 1;
  int64_t dx = x2 - x1;
  if (dx < 0) {
    p = fx1 * (y2 - y1);
    first = 0;
    incr = -1;
    dx = -dx;
  }
  int64_t delta = p / dx;
  int64_t mod = p % dx;
  if (mod < 0) {
    delta -= 1;
    mod += dx;
  }
  currCell_.Cover += delta;
  currCell_.Area += (fx1 + first) * delta;
  ex1 += incr;
  setCurrCell(ex1, ey);
  y1 += delta;

  if (ex1 != ex2) {
    p = SubpixelScale * (y2 - y1 + delta);
    int64_t lift = p / dx;
    int64_t rem = p % dx;
    if (rem < 0) {
      lift -= 1;
      rem += dx;
    }
    mod -= dx;
    while (ex1 != ex2) {
      delta = lift;
      mod += rem;
      if (mod >= 0) {
        mod -= dx;
        delta += 1;
      }
      currCell_.Cover += delta;
      currCell_.Area += SubpixelScale * delta;
      y1 += delta;
      ex1 += incr;
      setCurrCell(ex1, ey);
    }
  }
  delta = y2 - y1;
  currCell_.Cover += delta;
  currCell_.Area += (fx2 + SubpixelScale - first) * delta;
}

void CellStore::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  x1 = std::clamp(x1, -FixedLimit, FixedLimit);
  y1 = std::clamp(y1, -FixedLimit, FixedLimit);
  x2 = std::clamp(x2, -FixedLimit, FixedLimit);
  y2 = std::clamp(y2, -FixedLimit, FixedLimit);

  const int64_t dx = x2 - x1;
  if (dx < -LongestEdge || dx > LongestEdge) {
    const int64_t cx = (x1 + x2) >> 1;
    const int64_t cy = (y1 + y2) >> 1;
    Line(x1, y1, cx, cy);
    Line(cx, cy, x2, y2);
    return;
  }

  const int64_t ex1 = x1 >> SubpixelShift;
  const int64_t ex2 = x2 >> SubpixelShift;
  const int64_t ey1 = y1 >> SubpixelShift;
  const int64_t ey2 = y2 >> SubpixelShift;
  const int64_t fy1 = y1 & SubpixelMask;
  const int64_t fy2 = y2 & SubpixelMask;
  extendBounds(ex1, ey1);
  extendBounds(ex2, ey2);

  setCurrCell(ex1, ey1);

  if (ey1 == ey2) {
    renderHLine(ey1, x1, fy1, x2, fy2);
    return;
  }

  if (dx == 0) {
    verticalEdge(x1, y1, y2, ey1, ey2);
    return;
  }
  slopedEdge(x1, y1, x2, y2, ey1, ey2);
}

void CellStore::verticalEdge(int64_t x1, int64_t y1, int64_t y2, int64_t ey1, int64_t ey2) {
  // A vertical edge touches one column; every full row in between gets the same cell.
  const int64_t fy1 = y1 & SubpixelMask;
  const int64_t fy2 = y2 & SubpixelMask;
  const int64_t ex = x1 >> SubpixelShift;
  const int64_t twoFx = (x1 & SubpixelMask) << 1;
  int64_t first = SubpixelScale;
  int64_t incr = 1;
  if (y2 < y1) {
    first = 0;
    incr = -1;
  }
  int64_t delta = first - fy1;
  currCell_.Cover += delta;
  currCell_.Area += twoFx * delta;
  ey1 += incr;
  setCurrCell(ex, ey1);
  delta = first + first - SubpixelScale;
  const int64_t area = twoFx * delta;
  while (ey1 != ey2) {
    currCell_.Cover = delta;
    currCell_.Area = area;
    ey1 += incr;
    setCurrCell(ex, ey1);
  }
  delta = fy2 - SubpixelScale + first;
  currCell_.Cover += delta;
  currCell_.Area += twoFx * delta;
}

void CellStore::slopedEdge(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t ey1,
                           int64_t ey2) {
  // Several rows: the x at each row boundary by exact division, remainder carried.
  const int64_t fy1 = y1 & SubpixelMask;
  const int64_t fy2 = y2 & SubpixelMask;
  const int64_t dx = x2 - x1;
  int64_t dy = y2 - y1;
  int64_t p = (SubpixelScale - fy1) * dx;
  int64_t first = SubpixelScale;
  int64_t incr = 1;
  if (dy < 0) {
    p = fy1 * dx;
    first = 0;
    incr = -1;
    dy = -dy;
  }
  int64_t delta = p / dy;
  int64_t mod = p % dy;
  if (mod < 0) {
    delta -= 1;
    mod += dy;
  }
  int64_t xFrom = x1 + delta;
  renderHLine(ey1, x1, fy1, xFrom, first);
  ey1 += incr;
  setCurrCell(xFrom >> SubpixelShift, ey1);

  if (ey1 != ey2) {
    p = SubpixelScale * dx;
    int64_t lift = p / dy;
    int64_t rem = p % dy;
    if (rem < 0) {
      lift -= 1;
      rem += dy;
    }
    mod -= dy;
    while (ey1 != ey2) {
      delta = lift;
      mod += rem;
      if (mod >= 0) {
        mod -= dy;
        delta += 1;
      }
      const int64_t xTo = xFrom + delta;
      renderHLine(ey1, xFrom, SubpixelScale - first, xTo, first);
      xFrom = xTo;
      ey1 += incr;
      setCurrCell(xFrom >> SubpixelShift, ey1);
    }
  }
  renderHLine(ey1, xFrom, SubpixelScale - first, x2, fy2);
}

}  // namespace corvan::renderer::raster
