// The RGBA pixel format: writes and blends 8-bit straight-alpha pixels of a row buffer.
#pragma once

#include <cstdint>

#include "renderer/pixels/row_buffer.h"
#include "renderer/pixels/straight_blender.h"

namespace corvan::renderer::pixels {

// Every operation ignores what lies outside the buffer: pixels past the image width, and
// pixels whose four bytes would reach past the end of their row.
class PixelFormatRGBA {
 public:
  PixelFormatRGBA() = default;
  explicit PixelFormatRGBA(const RowBuffer& rows) : rows_(&rows) {}

  int Width() const { return rows_->Width(); }
  int Height() const { return rows_->Height(); }

  Color Pixel(int x, int y) const;
  void CopyPixel(int x, int y, const Color& c);
  void CopyHline(int x, int y, int length, const Color& c);
  void BlendPixel(int x, int y, const Color& c, uint8_t cover);
  void BlendHline(int x, int y, int length, const Color& c, uint8_t cover);
  void BlendSolidHspan(int x, int y, int length, const Color& c, const uint8_t* covers);
  void Clear(const Color& c);

 private:
  // The bytes of pixels x ... x + length − 1 of row y, clipped to the row; covers skipped by
  // the clip are reported in skipped. Null when nothing is left.
  uint8_t* clipRun(int& x, int y, int& length, int& skipped) const;
  uint8_t* pixelAt(int x, int y) const;

  const RowBuffer* rows_ = nullptr;
};

}  // namespace corvan::renderer::pixels
