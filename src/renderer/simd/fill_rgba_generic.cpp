// The portable pixel fill: one pixel, then the filled prefix doubled by copying.
#include <cstring>

#include "renderer/simd/fill_rgba.h"

namespace corvan::renderer::simd {

void FillRGBAGeneric(std::span<uint8_t> dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                     int count) {
  const int n = FillCount(dst, count);
  if (n == 0) return;
  uint8_t* out = dst.data();
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = a;
  const size_t total = static_cast<size_t>(n) * 4;
  size_t filled = 4;
  while (filled < total) {
    const size_t chunk = filled < total - filled ? filled : total - filled;
    std::memcpy(out + filled, out, chunk);
    filled += chunk;
  }
}

}  // namespace corvan::renderer::simd
