// Four pixels of an opaque colour blended over four opaque pixels at once, with the exact
// integer interpolation of the one-pixel blend. SSE2 belongs to every x86-64 processor, so
// this needs no routine-set choice.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace corvan::renderer::simd {

// The colour's four channels, twice, as 16-bit lanes: the q of the interpolation.
inline __m128i ColorLanes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return _mm_setr_epi16(r, g, b, a, r, g, b, a);
}

// True when all four pixels at p are opaque (alpha byte 255).
inline bool FourOpaque(const uint8_t* p) {
  const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const int full = _mm_movemask_epi8(_mm_cmpeq_epi8(pixels, _mm_set1_epi8(-1)));
  return (full & 0x8888) == 0x8888;
}

namespace detail {

// p + (((t >> 8) + t) >> 8) with t = (q − p) × alpha + 128 − (1 if p > q), on eight 16-bit
// lanes; the products need 32 bits, so they are formed from their low and high halves.
inline __m128i lerpLanes(__m128i p, __m128i q, __m128i alpha) {
  const __m128i difference = _mm_sub_epi16(q, p);
  const __m128i low = _mm_mullo_epi16(difference, alpha);
  const __m128i high = _mm_mulhi_epi16(difference, alpha);
  const __m128i bias = _mm_add_epi16(_mm_set1_epi16(128), _mm_cmpgt_epi16(p, q));
  const __m128i zero = _mm_setzero_si128();
  __m128i t0 = _mm_add_epi32(_mm_unpacklo_epi16(low, high), _mm_unpacklo_epi16(bias, zero));
  __m128i t1 = _mm_add_epi32(_mm_unpackhi_epi16(low, high), _mm_unpackhi_epi16(bias, zero));
  t0 = _mm_srai_epi32(_mm_add_epi32(_mm_srai_epi32(t0, 8), t0), 8);
  t1 = _mm_srai_epi32(_mm_add_epi32(_mm_srai_epi32(t1, 8), t1), 8);
  return _mm_add_epi16(p, _mm_packs_epi32(t0, t1));
}

}  // namespace detail

// Each pixel i of the four at p moves towards the colour by covers[i] / 255. Every channel,
// alpha included, is the interpolation Lerp(pixel, colour, cover): for opaque pixels and an
// opaque colour that is the whole blend, and cover 0 and 255 come out as the pixel and the
// colour exactly.
inline void LerpFourOpaque(uint8_t* p, __m128i color, const uint8_t* covers) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  int32_t packedCovers = 0;
  std::memcpy(&packedCovers, covers, sizeof packedCovers);
  __m128i alpha = _mm_cvtsi32_si128(packedCovers);
  alpha = _mm_unpacklo_epi8(alpha, alpha);
  alpha = _mm_unpacklo_epi16(alpha, alpha);  // each cover four times, one per channel
  const __m128i first =
      detail::lerpLanes(_mm_unpacklo_epi8(pixels, zero), color, _mm_unpacklo_epi8(alpha, zero));
  const __m128i second =
      detail::lerpLanes(_mm_unpackhi_epi8(pixels, zero), color, _mm_unpackhi_epi8(alpha, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(first, second));
}

}  // namespace corvan::renderer::simd
