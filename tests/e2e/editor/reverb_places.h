// Where the reverb's panel keeps its controls, in logical units (the window's pixels at scale
// 1), and the parameter ids the editor edits.
#pragma once

#include <cstdint>

#include "vst3/base.h"

namespace corvan::e2e {

inline constexpr vst3::ParamID t60 = 0;
inline constexpr vst3::ParamID mix = 1;
inline constexpr vst3::ParamID algorithm = 2;
inline constexpr vst3::ParamID program = 3;

// Logical places of the reverb's panel (at scale 1 they are the window's pixels).
inline constexpr double t60X = 320.0 / 3;
inline constexpr double dialY = 93;
inline constexpr double valueY = 131;
inline constexpr double boxY = 170;
inline constexpr double listTop = 184;  // just below the Algorithm box
// The value text fields and the Algorithm box, as (x, y, width, height) for read-back.
struct Area {
  double x, y;
  int width, height;
};
inline constexpr Area t60Value{75, 121, 64, 20};
inline constexpr Area mixValue{182, 121, 64, 20};
inline constexpr Area algorithmBox{81, 159, 200, 22};
inline constexpr Area title{14, 8, 290, 22};

inline constexpr int16_t keyTab = 2;
inline constexpr int16_t keyUp = 12;
inline constexpr double t60Default = (500.0 - 10) / (5000 - 10);

}  // namespace corvan::e2e
