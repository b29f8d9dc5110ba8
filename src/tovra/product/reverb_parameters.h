// The reverb's parameters as the user sees them: identifiers, the algorithm options, the
// factory programs with their values, and the conversions from parameter values to what the
// engine runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tovra/reverb/algorithm.h"

namespace tovra::product {

inline constexpr uint32_t t60ID = 0;
inline constexpr uint32_t mixID = 1;
inline constexpr uint32_t algorithmID = 2;
inline constexpr uint32_t programID = 3;

inline constexpr int32_t kControlCount = 3;
inline constexpr int32_t kProgramCount = 5;
inline constexpr int32_t kProgramListID = 0;
inline constexpr const char* kProgramListName = "Tovra Reverb";

// The Algorithm parameter's options are the rows of reverb::kAlgorithms, in order.

inline constexpr std::array<const char*, kProgramCount> kProgramNames = {
    "Default Network Reverb", "Default JC Reverb", "Default Blended Reverb", "Short", "Long",
};

// Plain values by program: T60 (ms), Mix (%), Algorithm.
inline constexpr std::array<std::array<double, kControlCount>, kProgramCount> factoryValues = {{
    {500, 30, 0},
    {400, 25, 1},
    {450, 28, 2},
    {200, 33, 0},
    {600, 60, 2},
}};

// The display of T60 and Mix: the value as a 32-bit float with at most 4 significant digits,
// trailing zeros removed, in exponent form only below 1e-4 or from 1e4 on.
std::string formatValue(double plain);

// The parameter's steps between its first and its last option.
inline constexpr int kAlgorithmSteps = reverb::kAlgorithmCount - 1;

// The engine algorithm for the Algorithm parameter's normalized value (in [0, 1]): the value
// as a 32-bit float, times the step count, rounded half to even (so with five options 0.125
// runs the first algorithm and 0.375 the third, although the stepped display rounds those
// halves away from zero).
reverb::Algorithm algorithmAt(double normalized);

}  // namespace tovra::product
