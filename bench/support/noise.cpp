/*
 * Fills a vector from a wrapping 32-bit linear congruential generator.
 */
#include "support/noise.h"

namespace corvan::bench {

std::vector<float> noise(std::size_t n, std::uint32_t seed) {
  std::vector<float> out(n);
  for (float& x : out) {
    seed = seed * 1664525u + 1013904223u;
    // The 24 bits kept fit a float exactly.
    x = static_cast<float>(static_cast<std::int32_t>(seed) >> 8) * 0x1p-24f;
  }
  return out;
}

}  // namespace corvan::bench
