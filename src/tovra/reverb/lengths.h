// Delay lengths of the three reverberators: the reference tables and their scaling to a sample
// rate, which turns every length into an odd prime so that the loops never share a period.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace tovra::reverb {

// The smallest prime >= n for odd n, by trial division with odd divisors (1 stays 1).
int nextOddPrime(int n);

// Rounds to the nearest integer, halves to the even neighbour, whatever the rounding mode.
double roundHalfEven(double x);

// Network reverberator: tables at 25641 Hz.
inline constexpr double kNetworkReferenceRate = 25641;
inline constexpr std::array<int, 6> kNetworkCombLengths = {1433, 1601, 1867, 2053, 2251, 2399};
inline constexpr std::array<int, 6> kNetworkAllpassLengths = {347, 113, 37, 59, 53, 43};

// JC reverberator: tables at 44100 Hz; output 0 feeds the left channel, 1 the right.
inline constexpr double kJcReferenceRate = 44100;
inline constexpr std::array<int, 4> kJcCombLengths = {1777, 1847, 1993, 2137};
inline constexpr std::array<int, 3> kJcAllpassLengths = {389, 127, 43};
inline constexpr std::array<int, 2> kJcOutputLengths = {211, 179};

// PRC reverberator: tables at 44100 Hz.
inline constexpr double kPrcReferenceRate = 44100;
inline constexpr std::array<int, 2> kPrcAllpassLengths = {353, 1097};
inline constexpr std::array<int, 2> kPrcCombLengths = {1777, 2137};

// The scaled length of a table entry at `rate` for each reverberator. Results below 1 become
// 1: a tap always delays by at least one sample.
int networkLength(int referenceLength, double rate);
int jcLength(int referenceLength, double rate);
int prcLength(int referenceLength, double rate);

// The longest of every table's lengths, each scaled to `rate` by `scale`.
template <std::size_t... N>
int longestScaledLength(int (*scale)(int, double), double rate,
                        const std::array<int, N>&... tables) {
  int longest = 0;
  auto walk = [&](const auto& table) {
    for (int length : table) longest = std::max(longest, scale(length, rate));
  };
  (walk(tables), ...);
  return longest;
}

}  // namespace tovra::reverb
