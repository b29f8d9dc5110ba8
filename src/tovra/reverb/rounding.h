// The two conversions that carry the reverberators' arithmetic: every stage computes in 64
// bits and stores its result as a 32-bit float, and a reader should see each such point.
#pragma once

namespace tovra::reverb {

// Rounds to the nearest 32-bit float: the point where a stage stores a signal value.
inline float f32(double x) { return static_cast<float>(x); }

// Widens a 32-bit value to 64 bits (exact).
inline double f64(float x) { return static_cast<double>(x); }

// One stereo sample of 32-bit values.
struct Frame {
  float left = 0;
  float right = 0;
};

}  // namespace tovra::reverb
