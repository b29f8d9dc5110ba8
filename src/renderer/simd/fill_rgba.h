// The pixel fill routines of every vector level, and the dispatched one.
#pragma once

#include <cstdint>
#include <span>

namespace corvan::renderer::simd {

// Each sets min(count, dst.size() / 4) pixels to the bytes r, g, b, a and writes nothing else;
// all of them write identical bytes.
using FillRGBAFunction = void (*)(std::span<uint8_t> dst, uint8_t r, uint8_t g, uint8_t b,
                                  uint8_t a, int count);

void FillRGBAGeneric(std::span<uint8_t> dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int count);
void FillRGBASSE2(std::span<uint8_t> dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int count);
// Only to be called when the processor has AVX2.
void FillRGBAAVX2(std::span<uint8_t> dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int count);

// The number of pixels a fill of count pixels writes into dst.
inline int FillCount(std::span<uint8_t> dst, int count) {
  if (count <= 0 || dst.size() < 4) return 0;
  const size_t fit = dst.size() / 4;
  return static_cast<size_t>(count) < fit ? count : static_cast<int>(fit);
}

}  // namespace corvan::renderer::simd
