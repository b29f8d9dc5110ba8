// The angular step that round shapes are flattened with.
#pragma once

#include <cmath>
#include <numbers>

namespace corvan::renderer::geometry {

// Below this step a shape would need more than 65536 points per turn; only radii beyond about
// 10^8 pixels reach it, and without the floor a radius so large that r / (r + 0.125 / s)
// rounds to 1 would give a zero step and never finish.
inline constexpr double MinimumAngularStep = 2 * std::numbers::pi / 65536;

// da(r, s) = 2 arccos(r / (r + 0.125 / s)): a chord of this step deviates from an arc of radius r
// by at most 1/8 pixel at approximation scale s. A NaN radius gives a NaN step, which every
// user turns into no points at all.
inline double AngularStep(double radius, double scale) {
  const double step = 2 * std::acos(radius / (radius + 0.125 / scale));
  return step < MinimumAngularStep ? MinimumAngularStep : step;
}

// The whole number of steps in ratio (truncated), as every round shape counts its points. A
// NaN or negative ratio gives none, and the count never exceeds what the minimum step allows,
// so a cast never sees a value outside the integer range.
inline int StepCount(double ratio) {
  constexpr double most = 2 * std::numbers::pi / MinimumAngularStep;
  if (!(ratio >= 0)) return 0;
  return ratio < most ? static_cast<int>(ratio) : static_cast<int>(most);
}

}  // namespace corvan::renderer::geometry
