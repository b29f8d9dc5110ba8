// The arithmetic of the block routines, written once for one 64-bit lane (double) and for four
// lanes (`Wide`, the compiler's generic vector of four doubles). Each operator on `Wide` is an
// IEEE operation per lane exactly like the scalar one, so a routine instantiated for either
// type computes the same bits. The same source becomes SSE2 pairs in a portable function and
// 256-bit AVX operations in a function compiled for AVX2 (see reverb_dsp.cpp).
#pragma once

#include <immintrin.h>

#include <bit>
#include <cstdint>
#include <type_traits>

#include "tovra/reverb/rounding.h"

// Functions here pass and return four-double vectors by value. GCC warns that the calling
// convention for them differs with and without AVX; that matters only for a call from portable
// code into AVX2 code, and the one such call (widen<Avx2>) passes its vector through memory.
// Every other call stays within portable code, or is inlined into the AVX2 entry point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tovra::reverb::lanes {

using Wide = double __attribute__((vector_size(32)));
using WideFloat = float __attribute__((vector_size(16)));
inline constexpr int kWidth = 4;

template <class V>
V load(const double* p) noexcept;

template <>
inline double load<double>(const double* p) noexcept {
  return *p;
}

template <>
inline Wide load<Wide>(const double* p) noexcept {
  Wide v;
  __builtin_memcpy(&v, p, sizeof v);  // an unaligned vector load
  return v;
}

// x in every lane.
template <class V>
inline V broadcast(double x) noexcept {
  if constexpr (std::is_same_v<V, double>) {
    return x;
  } else {
    return V{x, x, x, x};
  }
}

inline void store(double* p, double v) noexcept { *p = v; }
inline void store(double* p, const Wide& v) noexcept { __builtin_memcpy(p, &v, sizeof v); }

// The builds of the block routines, passed as a template argument so that each gets the
// widening instruction that suits it: GCC splits the generic four-float-to-four-double
// conversion into halves, which costs the AVX2 build more than every other step.
struct Portable {};
struct Avx2 {};
// The same routines one lane at a time: the plain loop the vector builds are measured against,
// and the reference their exactness tests share.
struct Scalar {};

// The result goes through memory, not a return value: a four-double vector is returned in a
// different register under AVX2 than in portable code, and these calls cross that boundary
// whenever the compiler does not inline them (as in an unoptimized build).
template <class Unit>
void widen(const WideFloat& four, Wide* out) noexcept;

template <>
inline void widen<Portable>(const WideFloat& four, Wide* out) noexcept {
  *out = __builtin_convertvector(four, Wide);
}

template <>
__attribute__((target("avx2"))) inline void widen<Avx2>(const WideFloat& four, Wide* out) noexcept {
  _mm256_storeu_pd(reinterpret_cast<double*>(out), _mm256_cvtps_pd(four));
}

// Rounds each lane to the nearest 32-bit float and widens it back: a value stored as float,
// kept in a 64-bit lane. For sums and products of two floats this gives exactly the 32-bit
// operation's result (a 53-bit intermediate rounds without a double-rounding error).
template <class Unit>
inline double roundToFloat(double x) noexcept {
  return f64(f32(x));
}

template <class Unit>
inline Wide roundToFloat(const Wide& x) noexcept {
  Wide out;
  widen<Unit>(__builtin_convertvector(x, WideFloat), &out);
  return out;
}

// Work of no use to a loop, run beside it: a recursion whose steps are too slow to run alone
// while the loop's independent work keeps the processor busy. `noSideWork` is none.
struct noSideWork {
  void operator()() const noexcept {}
};

// Runs body.operator()<V>(i) four lanes at a time from `begin` while four elements remain,
// then one at a time up to `end`; `side()` once after each four-lane step. The scalar build
// takes every element one at a time (and so never runs `side`).
template <class Unit, class Body, class Side = noSideWork>
inline void forEachLane(int begin, int end, Body&& body, Side&& side = Side{}) noexcept {
  int i = begin;
  if constexpr (!std::is_same_v<Unit, Scalar>) {
    for (; i + kWidth <= end; i += kWidth) {
      body.template operator()<Wide>(i);
      side();
    }
  }
  for (; i < end; ++i) {
    body.template operator()<double>(i);
  }
}

// 32-bit samples in and out: loaded widened to 64 bits, stored rounded to 32.
template <class Unit, class V>
inline V loadFloat(const float* p) noexcept {
  if constexpr (std::is_same_v<V, double>) {
    return f64(*p);
  } else {
    WideFloat four;
    __builtin_memcpy(&four, p, sizeof four);
    Wide out;
    widen<Unit>(four, &out);
    return out;
  }
}

inline void storeAsFloat(float* p, double v) noexcept { *p = f32(v); }
inline void storeAsFloat(float* p, const Wide& v) noexcept {
  const WideFloat four = __builtin_convertvector(v, WideFloat);
  __builtin_memcpy(p, &four, sizeof four);
}

// The same lanes as 32-bit floats: one float for a double, four for a Wide. A value that a
// stage stores as float stays float until an operation needs 64 bits, so it is converted only
// where the arithmetic asks for it. A product or a sum of two floats computed in float gives
// the bits of the 64-bit operation rounded once to float (53 bits hold the exact product, and
// rounding a sum first to 53 and then to 24 bits cannot differ from rounding it to 24).
template <class V>
struct floatLanes;
template <>
struct floatLanes<double> {
  using type = float;
};
template <>
struct floatLanes<Wide> {
  using type = WideFloat;
};
template <class V>
using FloatOf = typename floatLanes<V>::type;

template <class V>
inline FloatOf<V> loadFloats(const float* p) noexcept {
  if constexpr (std::is_same_v<V, double>) {
    return *p;
  } else {
    WideFloat four;
    __builtin_memcpy(&four, p, sizeof four);
    return four;
  }
}

inline void storeFloats(float* p, float v) noexcept { *p = v; }
inline void storeFloats(float* p, const WideFloat& v) noexcept {
  __builtin_memcpy(p, &v, sizeof v);
}

// The lanes of V as a delay line of `Sample` keeps them: float lanes for a float line, V itself
// for a line of 64-bit samples.
template <class V, class Sample>
using SamplesOf = std::conditional_t<std::is_same_v<Sample, float>, FloatOf<V>, V>;

template <class V>
inline FloatOf<V> loadSamples(const float* p) noexcept {
  return loadFloats<V>(p);
}
template <class V>
inline V loadSamples(const double* p) noexcept {
  return load<V>(p);
}

// Float lanes to 64 bits (exact) and 64-bit lanes rounded to float.
template <class Unit>
inline double widenFloats(float x) noexcept {
  return f64(x);
}
template <class Unit>
inline Wide widenFloats(const WideFloat& x) noexcept {
  Wide out;
  widen<Unit>(x, &out);
  return out;
}
inline float narrow(double x) noexcept { return f32(x); }

// The bits of float lanes ored together lane by lane, for a check of many samples at once: an
// accumulator per kind of lanes, folded into one word at the end.
using WideBits = std::int32_t __attribute__((vector_size(16)));
struct oredBits {
  std::int32_t single = 0;
  WideBits wide{};

  void add(float x) noexcept { single |= std::bit_cast<std::int32_t>(x); }
  void add(const WideFloat& x) noexcept { wide |= std::bit_cast<WideBits>(x); }
  std::int32_t all() const noexcept { return single | wide[0] | wide[1] | wide[2] | wide[3]; }
};
inline WideFloat narrow(const Wide& x) noexcept { return __builtin_convertvector(x, WideFloat); }

}  // namespace tovra::reverb::lanes

#pragma GCC diagnostic pop
