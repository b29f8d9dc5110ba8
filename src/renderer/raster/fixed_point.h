// The rasterizer's fixed-point coordinates (8 fractional bits) and coverage constants.
#pragma once

#include <cstdint>

namespace corvan::renderer::raster {

inline constexpr int SubpixelShift = 8;
inline constexpr int SubpixelScale = 1 << SubpixelShift;
inline constexpr int SubpixelMask = SubpixelScale - 1;

inline constexpr int CoverageShift = 8;
inline constexpr int CoverageScale = 1 << CoverageShift;
inline constexpr int CoverageMask = CoverageScale - 1;
inline constexpr int CoverageScale2 = CoverageScale * 2;
inline constexpr int CoverageMask2 = CoverageScale2 - 1;

// Every fixed-point coordinate is kept within this magnitude.
inline constexpr int64_t FixedLimit = 2147483647;

struct Fixed {
  // x × 256 rounded half away from zero. Values beyond the fixed-point range are clamped
  // before the conversion (a cast of an out-of-range double is undefined), and NaN becomes 0.
  static int64_t Upscale(double x) {
    const double v = x * SubpixelScale;
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(FixedLimit)) return FixedLimit;
    if (v <= -static_cast<double>(FixedLimit)) return -FixedLimit;
    return v >= 0 ? static_cast<int64_t>(v + 0.5) : static_cast<int64_t>(v - 0.5);
  }
  // Truncates towards zero.
  static int64_t Downscale(int64_t v) { return v / SubpixelScale; }
};

}  // namespace corvan::renderer::raster
