// The arithmetic of the block routines, written once for one 64-bit lane (double) and for four
// lanes (`Wide`, the compiler's generic vector of four doubles). Each operator on `Wide` is an
// IEEE operation per lane exactly like the scalar one, so a routine instantiated for either
// type computes the same bits. The same source becomes SSE2 pairs in a portable function and
// 256-bit AVX operations in a function compiled for AVX2 (see reverb_dsp.cpp).
#pragma once

#include "tovra/reverb/rounding.h"

// Functions here pass and return four-double vectors by value. They are inline helpers of the
// block routines, never part of an interface between separately compiled code, so the calling
// convention GCC warns about (which differs with and without AVX) never matters.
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

inline void store(double* p, double v) noexcept { *p = v; }
inline void store(double* p, const Wide& v) noexcept { __builtin_memcpy(p, &v, sizeof v); }

// Rounds each lane to the nearest 32-bit float and widens it back: a value stored as float,
// kept in a 64-bit lane. For sums and products of two floats this gives exactly the 32-bit
// operation's result (a 53-bit intermediate rounds without a double-rounding error).
inline double roundToFloat(double x) noexcept { return f64(f32(x)); }
inline Wide roundToFloat(const Wide& x) noexcept {
  return __builtin_convertvector(__builtin_convertvector(x, WideFloat), Wide);
}

// Runs body.operator()<V>(i) four lanes at a time from `begin` while four elements remain,
// then one at a time up to `end`.
template <class Body>
inline void forEachLane(int begin, int end, Body&& body) noexcept {
  int i = begin;
  for (; i + kWidth <= end; i += kWidth) {
    body.template operator()<Wide>(i);
  }
  for (; i < end; ++i) {
    body.template operator()<double>(i);
  }
}

// 32-bit samples in and out: loaded widened to 64 bits, stored rounded to 32.
template <class V>
V loadFloat(const float* p) noexcept;

template <>
inline double loadFloat<double>(const float* p) noexcept {
  return f64(*p);
}

template <>
inline Wide loadFloat<Wide>(const float* p) noexcept {
  WideFloat four;
  __builtin_memcpy(&four, p, sizeof four);
  return __builtin_convertvector(four, Wide);
}

inline void storeAsFloat(float* p, double v) noexcept { *p = f32(v); }
inline void storeAsFloat(float* p, const Wide& v) noexcept {
  const WideFloat four = __builtin_convertvector(v, WideFloat);
  __builtin_memcpy(p, &four, sizeof four);
}

}  // namespace tovra::reverb::lanes

#pragma GCC diagnostic pop
