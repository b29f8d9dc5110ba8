// Span bookkeeping of the scanline container.
#include "renderer/raster/coverage_row.h"

#include <cstring>

namespace corvan::renderer::raster {

// Collects one row's coverage as spans whose Covers pointers lead into a shared array indexed by
// column minus minX_. Reset sizes that array before a sweep, and cells and runs must then arrive
// from left to right, so touching ones merge into one span.
void CoverageRow::Reset(int64_t min_x, int64_t max_x) {
  length_ = max_x - min_x + 2;
  if (length_ < 0) length_ = 0;
  const size_t length = static_cast<size_t>(length_);
  if (covers_.size() < length) covers_.resize(length);
  if (spans_.size() < length) spans_.resize(length);
  lastX_ = NoLastX;
  minX_ = min_x;
  curSpan_ = 0;
}

void CoverageRow::extendOrStart(int64_t index, int64_t length) {
  // Differing covers can share a span because each column keeps its own byte; the curSpan_ test
  // keeps slot 0 from being extended.
  if (index == lastX_ + 1 && curSpan_ > 0) {
    spans_[static_cast<size_t>(curSpan_)].Len += static_cast<int32_t>(length);
  } else {
    ++curSpan_;
    if (static_cast<size_t>(curSpan_) >= spans_.size()) spans_.resize(spans_.size() + 1);
    Span& span = spans_[static_cast<size_t>(curSpan_)];
    span.X = static_cast<int32_t>(index + minX_);
    span.Len = static_cast<int32_t>(length);
    span.Covers = covers_.data() + index;
  }
  lastX_ = index + length - 1;
}

void CoverageRow::AddCell(int64_t x, uint8_t cover) {
  const int64_t i = x - minX_;
  if (i < 0 || i >= length_) return;
  covers_[static_cast<size_t>(i)] = cover;
  extendOrStart(i, 1);
}

void CoverageRow::AddSpan(int64_t x, int64_t length, uint8_t cover) {
  int64_t i = x - minX_;
  if (i < 0) {
    // With minX_ 10, a run of 5 from x 7 keeps 2 columns from index 0.
    length += i;
    i = 0;
  }
  if (i + length > length_) length = length_ - i;
  if (length <= 0) return;
  std::memset(covers_.data() + i, cover, static_cast<size_t>(length));
  extendOrStart(i, length);
}

}  // namespace corvan::renderer::raster
