// What keeps one bad sample from poisoning the reverb: input samples the engine cannot use are
// taken as silence, and output that shows a reverberator's state has gone non-finite or grown
// absurdly large makes the engine clear its state and run the steps again from silence.
//
// The limits sit far above any signal a host sends (0 dBFS is 1), so for every ordinary input
// the checks pass and the output is exactly what the reverberators compute. The checks look at
// a run's samples as bits: NaN and the infinities fail them, and they vectorize on SSE2.
//
// Threads: any; nothing here allocates or keeps state.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tovra::reverb {

// The largest input magnitude taken as signal (2^40, about +240 dBFS). Every reverberator's
// gain is far below 2^20 for any reverberation time the product offers, so from such input
// nothing inside can overflow.
inline constexpr float kInputLimit = 0x1p40f;
// The largest output magnitude that counts as sound (2^64). Above it, or not finite, the state
// that produced it is broken.
inline constexpr float kOutputLimit = 0x1p64f;

// |x| <= limit, false for NaN, as a comparison of the magnitude's bits.
inline bool within(float x, float limit) noexcept {
  return (std::bit_cast<std::uint32_t>(x) & 0x7fffffffu) <= std::bit_cast<std::uint32_t>(limit);
}

// x, or 0 when it is not a usable input sample.
inline float usableInput(float x) noexcept { return within(x, kInputLimit) ? x : 0.0f; }

// The eight-lane vectors below never cross a call that is not inlined (see lanes.h): the
// calling-convention warning about them does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace guard_detail {
using Bits = std::int32_t __attribute__((vector_size(32)));
inline constexpr int kLanes = 8;
[[gnu::always_inline]] inline Bits loadBits(const float* x) noexcept {
  Bits bits;
  std::memcpy(&bits, x, sizeof bits);
  return bits;
}
// As signed numbers the magnitudes' bits are all non-negative, NaN included, and ordered as the
// magnitudes are (NaN above the infinities).
inline std::int32_t magnitudeBits(float x) noexcept {
  return static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(x) & 0x7fffffffu);
}
inline std::int32_t anyLane(const Bits& bits) noexcept {
  std::int32_t any = 0;
  for (int lane = 0; lane < kLanes; ++lane) any |= bits[lane];
  return any;
}
}  // namespace guard_detail

// Whether every sample of the run of n is within limit: compares of the magnitudes' bits,
// eight samples at a time and with no branch inside the loop. Inline, so that it is built for
// each vector unit the caller is built for.
[[gnu::always_inline]] inline bool allWithin(const float* x, int n, float limit) noexcept {
  using namespace guard_detail;
  const std::int32_t limitBits = magnitudeBits(limit);
  const Bits limits = limitBits - Bits{};
  Bits over{};
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) over |= (loadBits(x + i) & 0x7fffffff) > limits;
  std::int32_t any = anyLane(over);
  for (; i < n; ++i) any |= static_cast<std::int32_t>(magnitudeBits(x[i]) > limitBits);
  return any == 0;
}

// bothWithin for a caller that has ored the bits of every sample of both runs into `ored`
// already (while reading them for other work): the or alone answers unless it is beyond limit.
[[gnu::always_inline]] inline bool bothWithinOred(std::int32_t ored, const float* a, const float* b,
                                                  int n, float limit) noexcept {
  if ((ored & 0x7fffffff) <= guard_detail::magnitudeBits(limit)) [[likely]] {
    return true;
  }
  return allWithin(a, n, limit) && allWithin(b, n, limit);
}

// The same answer for both runs, usually from one or of the samples' bits: no magnitude's bits
// exceed those of all magnitudes ored together, so when the or is within limit, every sample
// is. For signals below 2 in magnitude the or stays below 2 as well; only louder runs (and
// unusable ones) need the compares of allWithin.
[[gnu::always_inline]] inline bool bothWithin(const float* a, const float* b, int n,
                                              float limit) noexcept {
  using namespace guard_detail;
  Bits ored{};
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) ored |= loadBits(a + i) | loadBits(b + i);
  std::int32_t any = anyLane(ored);
  for (; i < n; ++i) any |= magnitudeBits(a[i]) | magnitudeBits(b[i]);
  return bothWithinOred(any, a, b, n, limit);
}

// out[i] = usableInput(in[i]) for both channels; out may not overlap in.
void copyUsableInputs(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                      int n) noexcept;

#pragma GCC diagnostic pop

}  // namespace tovra::reverb
