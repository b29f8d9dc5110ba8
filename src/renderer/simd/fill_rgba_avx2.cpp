// The AVX2 pixel fill: eight pixels per 32-byte store, the rest one by one. Compiled for AVX2
// through the function's target attribute only; it is reached only after the processor has
// been found to support it.
#include <immintrin.h>

#include <cstring>

#include "renderer/simd/fill_rgba.h"

namespace corvan::renderer::simd {

__attribute__((target("avx2"))) void FillRGBAAVX2(std::span<uint8_t> dst, uint8_t r, uint8_t g,
                                                  uint8_t b, uint8_t a, int count) {
  const int n = FillCount(dst, count);
  if (n == 0) return;
  const uint8_t pixel[4] = {r, g, b, a};
  int32_t word = 0;
  std::memcpy(&word, pixel, 4);
  const __m256i value = _mm256_set1_epi32(word);
  uint8_t* out = dst.data();
  int i = 0;
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), value);
  for (; i < n; ++i) std::memcpy(out + i * 4, pixel, 4);
}

}  // namespace corvan::renderer::simd
