// A small RGBA image for canvas tests: owned pixels, the renderer's view of them, and pixel
// probes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "panelkit/canvas/geometry.h"
#include "panelkit/canvas/theme.h"
#include "renderer/context.h"
#include "support/golden/png_io.h"

namespace corvan::renderer {
// Colours in failure messages as #RRGGBBAA.
inline void PrintTo(const Color& c, std::ostream* out) {
  const char* digits = "0123456789ABCDEF";
  *out << '#';
  for (uint8_t v : {c.R, c.G, c.B, c.A}) *out << digits[v >> 4] << digits[v & 15];
}
}  // namespace corvan::renderer

namespace corvan::panelkit {
inline void PrintTo(const point& p, std::ostream* out) { *out << '(' << p.x << ", " << p.y << ')'; }
}  // namespace corvan::panelkit

namespace corvan::panelkit::testing {

class pixelImage {
 public:
  pixelImage(int width, int height, Color fill = {0, 0, 0, 0})
      : rgba_{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height) * 4)},
        target_(renderer::NewImage(rgba_.pixels, width, height, width * 4)) {
    for (int i = 0; i < width * height; ++i) set(i % width, i / width, fill);
  }
  pixelImage(const pixelImage&) = delete;
  pixelImage& operator=(const pixelImage&) = delete;

  const renderer::Image& target() const { return target_; }
  const corvan::testing::RgbaImage& rgba() const { return rgba_; }
  const std::vector<uint8_t>& pixels() const { return rgba_.pixels; }
  int width() const { return rgba_.width; }
  int height() const { return rgba_.height; }

  Color at(int x, int y) const {
    const uint8_t* p = &rgba_.pixels[offset(x, y)];
    return {p[0], p[1], p[2], p[3]};
  }
  void set(int x, int y, Color c) {
    uint8_t* p = &rgba_.pixels[offset(x, y)];
    p[0] = c.R;
    p[1] = c.G;
    p[2] = c.B;
    p[3] = c.A;
  }

  // The columns [x0, x1) of row y.
  std::vector<Color> row(int y, int x0, int x1) const {
    std::vector<Color> colors;
    for (int x = x0; x < x1; ++x) colors.push_back(at(x, y));
    return colors;
  }

 private:
  size_t offset(int x, int y) const { return (static_cast<size_t>(y) * rgba_.width + x) * 4; }

  corvan::testing::RgbaImage rgba_;
  renderer::Image target_;
};

// The smallest rectangle of pixels that differ from `background`; w = 0 when none does.
struct pixelBounds {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) × [y0, y1)
  int count = 0;                       // pixels that differ
  friend bool operator==(const pixelBounds&, const pixelBounds&) = default;
};

inline pixelBounds changedPixels(const pixelImage& image, Color background) {
  pixelBounds bounds{image.width(), image.height(), 0, 0, 0};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.at(x, y) == background) continue;
      ++bounds.count;
      bounds.x0 = std::min(bounds.x0, x);
      bounds.y0 = std::min(bounds.y0, y);
      bounds.x1 = std::max(bounds.x1, x + 1);
      bounds.y1 = std::max(bounds.y1, y + 1);
    }
  }
  if (bounds.count == 0) bounds = {};
  return bounds;
}

}  // namespace corvan::panelkit::testing
