// The arithmetic of the block routines, written once for one 64-bit lane (double) and for a
// pair of lanes (__m128d, SSE2). The compiler's vector extension gives __m128d the ordinary
// operators, each an IEEE operation per lane exactly like the scalar one, so a routine
// instantiated for either type computes the same bits.
#pragma once

#include <emmintrin.h>

#include "tovra/reverb/rounding.h"

namespace tovra::reverb::lanes {

using Pair = __m128d;

template <class V>
V load(const double* p) noexcept;

template <>
inline double load<double>(const double* p) noexcept {
  return *p;
}

template <>
inline Pair load<Pair>(const double* p) noexcept {
  return _mm_loadu_pd(p);
}

inline void store(double* p, double v) noexcept { *p = v; }
inline void store(double* p, Pair v) noexcept { _mm_storeu_pd(p, v); }

template <class V>
V broadcast(double x) noexcept;

template <>
inline double broadcast<double>(double x) noexcept {
  return x;
}

template <>
inline Pair broadcast<Pair>(double x) noexcept {
  return _mm_set1_pd(x);
}

// Rounds each lane to the nearest 32-bit float and widens it back: a value stored as float,
// kept in a 64-bit lane. For sums and products of two floats this gives exactly the 32-bit
// operation's result (a 53-bit intermediate rounds without a double-rounding error).
inline double roundToFloat(double x) noexcept { return f64(f32(x)); }
inline Pair roundToFloat(Pair x) noexcept { return _mm_cvtps_pd(_mm_cvtpd_ps(x)); }

// Runs body(i) as pairs from `begin` while two elements remain, then singly up to `end`.
template <class Body>
inline void forEachLane(int begin, int end, Body&& body) noexcept {
  int i = begin;
  for (; i + 2 <= end; i += 2) {
    body.template operator()<Pair>(i);
  }
  for (; i < end; ++i) {
    body.template operator()<double>(i);
  }
}

// out[i] = f64(in[i]) for n samples.
inline void widen(const float* in, double* out, int n) noexcept {
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128 two = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i)));
    _mm_storeu_pd(out + i, _mm_cvtps_pd(two));
  }
  for (; i < n; ++i) {
    out[i] = f64(in[i]);
  }
}

// out[i] = f32(in[i]) for n samples.
inline void narrow(const double* in, float* out, int n) noexcept {
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                     _mm_castps_si128(_mm_cvtpd_ps(_mm_loadu_pd(in + i))));
  }
  for (; i < n; ++i) {
    out[i] = f32(in[i]);
  }
}

}  // namespace tovra::reverb::lanes
