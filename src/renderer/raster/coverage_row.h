// The scanline container: the coverage of one swept row as spans over a covers array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvan::renderer::raster {

// Columns and lengths are kept in 32 bits, so geometry far outside the image still clips
// correctly instead of wrapping into it.
struct Span {
  int32_t X = 0;
  int32_t Len = 0;
  const uint8_t* Covers = nullptr;
};

class CoverageRow {
 public:
  // Sizes the arrays for columns minX ... maxX; they grow but never shrink.
  void Reset(int64_t min_x, int64_t max_x);
  void ResetSpans() {
    lastX_ = NoLastX;
    curSpan_ = 0;
  }
  void AddCell(int64_t x, uint8_t cover);
  void AddSpan(int64_t x, int64_t length, uint8_t cover);
  void Finalize(int64_t y) { y_ = y; }

  int NumSpans() const { return curSpan_; }
  int64_t Y() const { return y_; }
  // Spans 1 ... NumSpans(); slot 0 is never used.
  const Span& SpanAt(int i) const { return spans_[static_cast<size_t>(i)]; }

 private:
  static constexpr int64_t NoLastX = 0x7FFFFFF0;

  void extendOrStart(int64_t index, int64_t length);

  int64_t minX_ = 0;
  int64_t lastX_ = NoLastX;
  int64_t y_ = 0;
  int64_t length_ = 0;
  std::vector<uint8_t> covers_;
  std::vector<Span> spans_;
  int curSpan_ = 0;
};

}  // namespace corvan::renderer::raster
