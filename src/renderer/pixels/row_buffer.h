// Row access to an RGBA image in memory that the caller owns; negative strides address
// bottom-up images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace corvan::renderer::pixels {

class RowBuffer {
 public:
  RowBuffer() = default;
  RowBuffer(std::span<uint8_t> buf, int width, int height, int stride) {
    Attach(buf, width, height, stride);
  }

  void Attach(std::span<uint8_t> buf, int width, int height, int stride);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  std::span<uint8_t> Buffer() const { return buf_; }

  // Row y: |stride| bytes from y × stride + startOffset, shortened at the end of the buffer;
  // empty outside 0 ... height − 1 or when the row would start outside the buffer.
  std::span<uint8_t> Row(int y) const {
    if (y < 0 || y >= height_) return {};
    const int64_t offset = int64_t{y} * stride_ + startOffset_;
    if (offset < 0 || static_cast<uint64_t>(offset) >= buf_.size()) return {};
    const size_t available = buf_.size() - static_cast<size_t>(offset);
    const size_t length = rowLength_ < available ? rowLength_ : available;
    return buf_.subspan(static_cast<size_t>(offset), length);
  }

 private:
  std::span<uint8_t> buf_;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  int64_t startOffset_ = 0;
  size_t rowLength_ = 0;
};

}  // namespace corvan::renderer::pixels
