// The cell store: splits each outline edge into per-pixel cells of cover and area, and sorts
// them by row and column for the sweep.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace corvan::renderer::raster {

struct Cell {
  int64_t X = 0;
  int64_t Y = 0;
  int64_t Cover = 0;
  int64_t Area = 0;
};

struct RowRange {
  uint32_t Start = 0;
  uint32_t Num = 0;
};

inline constexpr uint32_t CellBlockShift = 12;
inline constexpr uint32_t CellBlockSize = 1u << CellBlockShift;
inline constexpr uint32_t CellBlockMask = CellBlockSize - 1;
inline constexpr uint32_t CellBlockPool = 256;
inline constexpr uint32_t CellBlockLimit = 256;

class CellStore {
 public:
  CellStore();

  // Forgets every cell; the blocks and the sorted arrays are kept for the next shape.
  void Reset();
  // Adds the edge between two fixed-point points.
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  void SortCells();

  bool Sorted() const { return sorted_; }
  uint32_t TotalCells() const { return numCells_; }
  int64_t MinX() const { return minX_; }
  int64_t MinY() const { return minY_; }
  int64_t MaxX() const { return maxX_; }
  int64_t MaxY() const { return maxY_; }

  // The sorted cells of one row (valid after SortCells, for minY <= y <= maxY).
  RowRange Row(int64_t y) const { return sortedY_[static_cast<size_t>(y - minY_)]; }
  const Cell* const* SortedCells() const { return sortedCells_.data(); }

 private:
  void setCurrCell(int64_t x, int64_t y);
  void addCurrCell();
  void renderHLine(int64_t ey, int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  // The parts of Line for an edge over more than one row (ey1 != ey2, cells from row ey1 on):
  // straight up or down (x1 == x2), or sloped.
  void verticalEdge(int64_t x1, int64_t y1, int64_t y2, int64_t ey1, int64_t ey2);
  void slopedEdge(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t ey1, int64_t ey2);
  void extendBounds(int64_t x, int64_t y);

  uint32_t numCells_ = 0;
  // Blocks in use and kept; a block never moves once allocated.
  std::vector<std::unique_ptr<Cell[]>> cells_;
  std::vector<const Cell*> sortedCells_;
  std::vector<RowRange> sortedY_;
  std::vector<uint32_t> countsScratch_;
  Cell currCell_;
  int64_t minX_, minY_, maxX_, maxY_;
  bool sorted_ = false;
};

}  // namespace corvan::renderer::raster
