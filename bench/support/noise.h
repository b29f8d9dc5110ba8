// Test signal for the benchmarks: noise from a fixed 32-bit generator, the same samples on
// every run and machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvan::bench {

// n samples, each a multiple of 2^-23 in [-0.5, 0.5), from the generator started at `seed`.
std::vector<float> noise(std::size_t n, std::uint32_t seed);

}  // namespace corvan::bench
