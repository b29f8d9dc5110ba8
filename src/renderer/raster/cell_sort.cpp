// Sorting the cells of a shape: a counting sort by row, then each row by column.
#include <algorithm>

#include "renderer/raster/cell_store.h"

namespace corvan::renderer::raster {
namespace {

// Rows with few cells are sorted by insertion; longer ones by the library sort. Cells of
// equal column are summed by the sweep, so their relative order does not matter.
constexpr uint32_t InsertionSortLimit = 9;

void sortRow(const Cell** cells, uint32_t count) {
  if (count <= InsertionSortLimit) {
    for (uint32_t i = 1; i < count; ++i) {
      const Cell* cell = cells[i];
      uint32_t j = i;
      while (j > 0 && cells[j - 1]->X > cell->X) {
        cells[j] = cells[j - 1];
        --j;
      }
      cells[j] = cell;
    }
    return;
  }
  std::sort(cells, cells + count, [](const Cell* a, const Cell* b) { return a->X < b->X; });
}

}  // namespace

void CellStore::SortCells() {
  if (sorted_) return;
  addCurrCell();
  currCell_ = {2147483647, 2147483647, 0, 0};
  if (numCells_ == 0 || maxY_ < minY_) {
    sortedCells_.clear();
    sortedY_.clear();
    sorted_ = true;
    return;
  }

  const size_t rows = static_cast<size_t>(maxY_ - minY_ + 1);
  sortedCells_.resize(numCells_);
  sortedY_.assign(rows, RowRange{});
  countsScratch_.assign(rows, 0);

  auto forEachCell = [&](auto&& visit) {
    uint32_t remaining = numCells_;
    for (size_t block = 0; remaining > 0; ++block) {
      const uint32_t inBlock = std::min(remaining, CellBlockSize);
      const Cell* cells = cells_[block].get();
      for (uint32_t i = 0; i < inBlock; ++i) visit(cells[i]);
      remaining -= inBlock;
    }
  };

  forEachCell([&](const Cell& cell) { ++sortedY_[static_cast<size_t>(cell.Y - minY_)].Num; });
  uint32_t start = 0;
  for (RowRange& row : sortedY_) {
    row.Start = start;
    start += row.Num;
  }
  forEachCell([&](const Cell& cell) {
    const size_t row = static_cast<size_t>(cell.Y - minY_);
    sortedCells_[sortedY_[row].Start + countsScratch_[row]++] = &cell;
  });
  for (const RowRange& row : sortedY_) {
    if (row.Num > 1) sortRow(sortedCells_.data() + row.Start, row.Num);
  }
  sorted_ = true;
}

}  // namespace corvan::renderer::raster
