// The process-wide vector routine set, chosen once from the processor's features.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "renderer/simd/cpu_features.h"
#include "renderer/simd/fill_rgba.h"

namespace corvan::renderer::simd {

// The drawing path uses only the fill; the other vector routines are not part of this renderer.
struct Implementation {
  std::string_view name;
  FillRGBAFunction fillRGBA = nullptr;
};

// The choice for a feature set: generic, avx2, sse41 or sse2.
Implementation ChooseImplementation(const Features& features);
// Chosen on first use, under a run-once guard, and never changed afterwards.
const Implementation& ActiveImplementation();

inline void FillRGBA(std::span<uint8_t> dst, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                     int count) {
  ActiveImplementation().fillRGBA(dst, r, g, b, a, count);
}

}  // namespace corvan::renderer::simd
