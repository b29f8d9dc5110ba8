// The SSE2 pixel fill: four pixels per 16-byte store, the rest one by one.
#include <emmintrin.h>

#include <cstring>

#include "renderer/simd/fill_rgba.h"

namespace corvan::renderer::simd {

void FillRGBASSE2(std::span<uint8_t> dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int count) {
  const int n = FillCount(dst, count);
  if (n == 0) return;
  const uint8_t pixel[4] = {r, g, b, a};
  int32_t word = 0;
  std::memcpy(&word, pixel, 4);
  const __m128i value = _mm_set1_epi32(word);
  uint8_t* out = dst.data();
  int i = 0;
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), value);
  for (; i < n; ++i) std::memcpy(out + i * 4, pixel, 4);
}

}  // namespace corvan::renderer::simd
