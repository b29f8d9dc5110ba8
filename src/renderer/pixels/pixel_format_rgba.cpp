// Pixel writes, blends and the clear of the RGBA pixel format.
#include "renderer/pixels/pixel_format_rgba.h"

#include <algorithm>
#include <cstring>

#include "renderer/pixels/solid_span.h"
#include "renderer/simd/dispatch.h"

namespace corvan::renderer::pixels {

uint8_t* PixelFormatRGBA::pixelAt(int x, int y) const {
  if (x < 0 || x >= rows_->Width()) return nullptr;
  const std::span<uint8_t> row = rows_->Row(y);
  if (static_cast<size_t>(x) * 4 + 4 > row.size()) return nullptr;
  return row.data() + static_cast<size_t>(x) * 4;
}

uint8_t* PixelFormatRGBA::clipRun(int& x, int y, int& length, int& skipped) const {
  skipped = 0;
  if (length <= 0) return nullptr;
  const std::span<uint8_t> row = rows_->Row(y);
  const int64_t usable = std::min<int64_t>(rows_->Width(), static_cast<int64_t>(row.size() / 4));
  int64_t start = x;
  int64_t end = int64_t{x} + length;
  if (start < 0) {
    skipped = static_cast<int>(-start);
    start = 0;
  }
  end = std::min(end, usable);
  if (end <= start) return nullptr;
  x = static_cast<int>(start);
  length = static_cast<int>(end - start);
  return row.data() + static_cast<size_t>(start) * 4;
}

Color PixelFormatRGBA::Pixel(int x, int y) const {
  const uint8_t* p = pixelAt(x, y);
  return p ? StraightBlender::GetPlain(p) : Color{};
}

void PixelFormatRGBA::CopyPixel(int x, int y, const Color& c) {
  if (uint8_t* p = pixelAt(x, y)) StraightBlender::SetPlain(p, c);
}

void PixelFormatRGBA::CopyHline(int x, int y, int length, const Color& c) {
  int skipped = 0;
  uint8_t* p = clipRun(x, y, length, skipped);
  if (p)
    simd::FillRGBA(std::span<uint8_t>(p, static_cast<size_t>(length) * 4), c.R, c.G, c.B, c.A,
                   length);
}

void PixelFormatRGBA::BlendPixel(int x, int y, const Color& c, uint8_t cover) {
  if (c.A == 0) return;
  uint8_t* p = pixelAt(x, y);
  if (!p) return;
  if (c.A == 255 && cover == 255) {
    StraightBlender::SetPlain(p, c);
  } else {
    StraightBlender::BlendPix(p, c.R, c.G, c.B, c.A, cover);
  }
}

void PixelFormatRGBA::BlendHline(int x, int y, int length, const Color& c, uint8_t cover) {
  if (c.A == 0 || cover == 0) return;
  int skipped = 0;
  uint8_t* p = clipRun(x, y, length, skipped);
  if (!p) return;
  if (c.A == 255 && cover == 255) {
    // Blending an opaque colour at full cover gives the colour exactly (Lerp(p, q, 255) = q
    // and the alpha becomes 255), so the run is filled instead.
    simd::FillRGBA(std::span<uint8_t>(p, static_cast<size_t>(length) * 4), c.R, c.G, c.B, c.A,
                   length);
    return;
  }
  for (int i = 0; i < length; ++i, p += 4) StraightBlender::BlendPix(p, c.R, c.G, c.B, c.A, cover);
}

void PixelFormatRGBA::BlendSolidHspan(int x, int y, int length, const Color& c,
                                      const uint8_t* covers) {
  if (c.A == 0) return;
  int skipped = 0;
  uint8_t* p = clipRun(x, y, length, skipped);
  if (!p) return;
  BlendSolidRun(p, length, c, covers + skipped);
}

void PixelFormatRGBA::Clear(const Color& c) {
  const int width = rows_->Width();
  const int height = rows_->Height();
  if (width < 1 || height < 1) return;
  const int stride = rows_->Stride();
  const std::span<uint8_t> buf = rows_->Buffer();
  if (int64_t{stride} >= int64_t{width} * 4 &&
      buf.size() >= static_cast<uint64_t>(height) * static_cast<uint64_t>(stride)) {
    // One row with the widest store, then plain copies of it.
    simd::FillRGBA(buf.first(static_cast<size_t>(stride)), c.R, c.G, c.B, c.A, width);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 1; y < height; ++y) {
      std::memcpy(buf.data() + static_cast<size_t>(y) * static_cast<size_t>(stride), buf.data(),
                  rowBytes);
    }
    return;
  }
  for (int y = 0; y < height; ++y) simd::FillRGBA(rows_->Row(y), c.R, c.G, c.B, c.A, width);
}

}  // namespace corvan::renderer::pixels
