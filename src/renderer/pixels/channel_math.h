// Exact integer arithmetic on 8-bit channel values (shifts are arithmetic).
#pragma once

#include <cstdint>

namespace corvan::renderer::pixels {

// a × b / 255, rounded; exact at the ends: Multiply(255, c) = c, Multiply(0, c) = 0.
constexpr int Multiply(int a, int b) {
  const int t = a * b + 128;
  return ((t >> 8) + t) >> 8;
}

// p towards q by alpha / 255; Lerp(p, q, 255) = q.
constexpr int Lerp(int p, int q, int alpha) {
  const int t = (q - p) * alpha + 128 - (p > q ? 1 : 0);
  return p + (((t >> 8) + t) >> 8);
}

// p + q − p × alpha / 255: the alpha of a premultiplied source-over.
constexpr int Prelerp(int p, int q, int alpha) { return p + q - Multiply(p, alpha); }

// Undoes the premultiplication of an RGBA pixel in place.
inline void Demultiply(uint8_t* pixel) {
  const int a = pixel[3];
  if (a == 255) return;
  if (a == 0) {
    pixel[0] = pixel[1] = pixel[2] = 0;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    const int v = pixel[i] * 255 / a;
    pixel[i] = static_cast<uint8_t>(v < 255 ? v : 255);
  }
}

}  // namespace corvan::renderer::pixels
