// The straight-alpha (non-premultiplied) RGBA blender.
#pragma once

#include <cstdint>

#include "renderer/color.h"
#include "renderer/pixels/channel_math.h"

namespace corvan::renderer::pixels {

inline constexpr int IdxR = 0;
inline constexpr int IdxG = 1;
inline constexpr int IdxB = 2;
inline constexpr int IdxA = 3;

using renderer::Color;

struct StraightBlender {
  // Blends (r, g, b, a) at cover into the pixel: premultiply the destination, interpolate
  // towards the source, then return to straight alpha.
  [[gnu::always_inline]] static void BlendPix(uint8_t* pixel, int r, int g, int b, int a,
                                              int cover) {
    BlendAlpha(pixel, r, g, b, Multiply(a, cover));
  }

  // The same blend with the source alpha and the cover already combined into alpha.
  [[gnu::always_inline]] static void BlendAlpha(uint8_t* pixel, int r, int g, int b, int alpha) {
    if (alpha == 0) return;
    const int da = pixel[IdxA];
    if (da == 255) {
      // An opaque destination: the premultiplication and the final division are both
      // identities (Multiply(c, 255) = c), so they are skipped.
      pixel[IdxR] = static_cast<uint8_t>(Lerp(pixel[IdxR], r, alpha));
      pixel[IdxG] = static_cast<uint8_t>(Lerp(pixel[IdxG], g, alpha));
      pixel[IdxB] = static_cast<uint8_t>(Lerp(pixel[IdxB], b, alpha));
      return;
    }
    const int pr = Multiply(pixel[IdxR], da);
    const int pg = Multiply(pixel[IdxG], da);
    const int pb = Multiply(pixel[IdxB], da);
    pixel[IdxR] = static_cast<uint8_t>(Lerp(pr, r, alpha));
    pixel[IdxG] = static_cast<uint8_t>(Lerp(pg, g, alpha));
    pixel[IdxB] = static_cast<uint8_t>(Lerp(pb, b, alpha));
    pixel[IdxA] = static_cast<uint8_t>(Prelerp(da, alpha, alpha));
    Demultiply(pixel);
  }

  static Color GetPlain(const uint8_t* pixel) {
    return {pixel[IdxR], pixel[IdxG], pixel[IdxB], pixel[IdxA]};
  }
  static void SetPlain(uint8_t* pixel, const Color& c) {
    pixel[IdxR] = c.R;
    pixel[IdxG] = c.G;
    pixel[IdxB] = c.B;
    pixel[IdxA] = c.A;
  }
};

}  // namespace corvan::renderer::pixels
