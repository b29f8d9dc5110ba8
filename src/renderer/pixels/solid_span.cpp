// The solid-colour run blend, specialised for the opaque colours that every fill and text of
// the editor uses.
#include "renderer/pixels/solid_span.h"

#include <cstring>
#include <span>

#include "renderer/pixels/straight_blender.h"
#include "renderer/simd/dispatch.h"
#include "renderer/simd/lerp_opaque_sse2.h"

namespace corvan::renderer::pixels {
namespace {

// Full-cover runs at least this long go to the vector fill; shorter ones are cheaper as
// single stores than as a trip through the routine set.
constexpr int vectorFillRun = 16;

// Blends an opaque colour at cover (1 ... 254) into a pixel. The source alpha is 255, so
// the blend alpha Multiply(255, cover) is the cover itself.
[[gnu::always_inline]] inline void blendOpaque(uint8_t* pixel, const Color& c, int cover) {
  StraightBlender::BlendAlpha(pixel, c.R, c.G, c.B, cover);
}

// The end of the run of full covers that starts at covers[i], scanning eight covers a time:
// the interior of a shape is one long such run.
int fullCoverEnd(const uint8_t* covers, int i, int length) {
  constexpr uint64_t allFull = ~uint64_t{0};
  while (length - i >= 8) {
    uint64_t word = 0;
    std::memcpy(&word, covers + i, sizeof word);
    if (word != allFull) break;
    i += 8;
  }
  while (i < length && covers[i] == 255) ++i;
  return i;
}

void blendOpaqueRun(uint8_t* run, int length, const Color& c, const uint8_t* covers) {
  uint32_t packed = 0;
  std::memcpy(&packed, &c, sizeof packed);
  const __m128i lanes = simd::ColorLanes(c.R, c.G, c.B, c.A);
  int i = 0;
  while (i < length) {
    const int cover = covers[i];
    if (cover != 255) {
      uint8_t* pixel = run + static_cast<ptrdiff_t>(i) * 4;
      // Edges and text: partial covers, over an opaque background four pixels at a time.
      if (length - i >= 4 && simd::FourOpaque(pixel)) {
        simd::LerpFourOpaque(pixel, lanes, covers + i);
        i += 4;
        continue;
      }
      if (cover != 0) blendOpaque(pixel, c, cover);
      ++i;
      continue;
    }
    const int end = fullCoverEnd(covers, i + 1, length);
    uint8_t* first = run + static_cast<ptrdiff_t>(i) * 4;
    const int count = end - i;
    if (count >= vectorFillRun) {
      simd::FillRGBA(std::span<uint8_t>(first, static_cast<size_t>(count) * 4), c.R, c.G, c.B, c.A,
                     count);
    } else {
      for (int k = 0; k < count; ++k)
        std::memcpy(first + static_cast<ptrdiff_t>(k) * 4, &packed, 4);
    }
    i = end;
  }
}

}  // namespace

void BlendSolidRun(uint8_t* run, int length, const Color& c, const uint8_t* covers) {
  if (c.A == 0 || length <= 0) return;
  if (c.A == 255) {
    blendOpaqueRun(run, length, c, covers);
    return;
  }
  for (int i = 0; i < length; ++i) {
    const int cover = covers[i];
    if (cover != 0) {
      StraightBlender::BlendPix(run + static_cast<ptrdiff_t>(i) * 4, c.R, c.G, c.B, c.A, cover);
    }
  }
}

}  // namespace corvan::renderer::pixels
