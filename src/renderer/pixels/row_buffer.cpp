// Rendering buffer set-up.
#include "renderer/pixels/row_buffer.h"

namespace corvan::renderer::pixels {

void RowBuffer::Attach(std::span<uint8_t> buf, int width, int height, int stride) {
  buf_ = buf;
  width_ = width;
  height_ = height;
  stride_ = stride;
  const int64_t magnitude = stride < 0 ? -int64_t{stride} : int64_t{stride};
  rowLength_ = static_cast<size_t>(magnitude);
  // For a bottom-up image row 0 is the last row in memory.
  startOffset_ = stride < 0 && height > 0 ? int64_t{height - 1} * magnitude : 0;
}

}  // namespace corvan::renderer::pixels
