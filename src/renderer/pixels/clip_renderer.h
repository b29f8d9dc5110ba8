// The renderer base: clips every span and pixel to an inclusive clip box before handing it to
// the pixel format.
#pragma once

#include <cstdint>

#include "renderer/pixels/pixel_format_rgba.h"

namespace corvan::renderer::pixels {

struct ClipRect {
  int X1 = 0;
  int Y1 = 0;
  int X2 = 0;
  int Y2 = 0;
};

class ClipRenderer {
 public:
  ClipRenderer() = default;
  explicit ClipRenderer(PixelFormatRGBA& pixfmt)
      : pixfmt_(&pixfmt), clipBox_{0, 0, pixfmt.Width() - 1, pixfmt.Height() - 1} {}

  int Width() const { return pixfmt_->Width(); }
  int Height() const { return pixfmt_->Height(); }
  const ClipRect& ClipBox() const { return clipBox_; }

  // Orders and clamps the box to the image; a box that misses the image rejects everything
  // (and returns false) until the next call.
  bool ClipBox(int x1, int y1, int x2, int y2);

  void BlendSolidHspan(int x, int y, int length, const Color& c, const uint8_t* covers);
  // Note the end column: pixels x1 ... x2.
  void BlendHline(int x1, int y, int x2, const Color& c, uint8_t cover);
  void BlendPixel(int x, int y, const Color& c, uint8_t cover);
  void CopyPixel(int x, int y, const Color& c);
  void Clear(const Color& c);

 private:
  bool inside(int x, int y) const {
    return x >= clipBox_.X1 && y >= clipBox_.Y1 && x <= clipBox_.X2 && y <= clipBox_.Y2;
  }

  PixelFormatRGBA* pixfmt_ = nullptr;
  ClipRect clipBox_{1, 1, 0, 0};
};

}  // namespace corvan::renderer::pixels
