// a · b + c where the product is exact in 64 bits: both factors are widened 32-bit values (24
// significant bits each, 48 together, within the 53 of a double), so the sum is the only
// rounding. A fused multiply-add rounds once as well and so gives the same bits, with a
// shorter wait on the processors that have it; the per-sample step is built both ways.
#pragma once

namespace tovra::reverb {

// A multiply, then an add: every x86-64 processor.
struct SeparateProducts {
  static double productPlus(double a, double b, double c) noexcept { return a * b + c; }
};

// One fused multiply-add, for code built for a processor with FMA (target "fma"): inlined
// there, it becomes the instruction (anywhere else it would be a library call).
struct FusedProducts {
  [[gnu::always_inline]] static double productPlus(double a, double b, double c) noexcept {
    return __builtin_fma(a, b, c);
  }
};

}  // namespace tovra::reverb
