// Clip-box handling of the renderer base.
#include "renderer/pixels/clip_renderer.h"

#include <algorithm>
#include <utility>

namespace corvan::renderer::pixels {

bool ClipRenderer::ClipBox(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Clamping each corner into the image keeps a box that misses it ordered the wrong way
  // round on at least one axis, which the test below rejects.
  const int right = Width() - 1;
  const int bottom = Height() - 1;
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > right) x2 = right;
  if (y2 > bottom) y2 = bottom;
  if (x1 <= x2 && y1 <= y2) {
    clipBox_ = {x1, y1, x2, y2};
    return true;
  }
  clipBox_ = {1, 1, 0, 0};
  return false;
}

void ClipRenderer::BlendSolidHspan(int x, int y, int length, const Color& c,
                                   const uint8_t* covers) {
  if (y < clipBox_.Y1 || y > clipBox_.Y2) return;
  int64_t len = length;
  if (x < clipBox_.X1) {
    len -= int64_t{clipBox_.X1} - x;
    if (len <= 0) return;
    covers += int64_t{clipBox_.X1} - x;
    x = clipBox_.X1;
  }
  if (int64_t{x} + len > clipBox_.X2) {
    len = int64_t{clipBox_.X2} - x + 1;
    if (len <= 0) return;
  }
  pixfmt_->BlendSolidHspan(x, y, static_cast<int>(len), c, covers);
}

void ClipRenderer::BlendHline(int x1, int y, int x2, const Color& c, uint8_t cover) {
  if (x1 > x2) std::swap(x1, x2);
  if (y < clipBox_.Y1 || y > clipBox_.Y2) return;
  if (x1 > clipBox_.X2 || x2 < clipBox_.X1) return;
  x1 = std::max(x1, clipBox_.X1);
  x2 = std::min(x2, clipBox_.X2);
  pixfmt_->BlendHline(x1, y, x2 - x1 + 1, c, cover);
}

void ClipRenderer::BlendPixel(int x, int y, const Color& c, uint8_t cover) {
  if (inside(x, y)) pixfmt_->BlendPixel(x, y, c, cover);
}

void ClipRenderer::CopyPixel(int x, int y, const Color& c) {
  if (inside(x, y)) pixfmt_->CopyPixel(x, y, c);
}

void ClipRenderer::Clear(const Color& c) {
  for (int y = 0; y < Height(); ++y) pixfmt_->CopyHline(0, y, Width(), c);
}

}  // namespace corvan::renderer::pixels
