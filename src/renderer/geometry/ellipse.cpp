// Ellipse flattening.
#include "renderer/geometry/ellipse.h"

#include <cmath>
#include <numbers>

#include "renderer/geometry/angular_step.h"

namespace corvan::renderer::geometry {

Ellipse::Ellipse(double x, double y, double rx, double ry, int num_steps, bool cw, double scale)
    : x_(x), y_(y), rx_(rx), ry_(ry), scale_(scale), num_(num_steps), cw_(cw) {
  if (num_ == 0) {
    const double r = (std::fabs(rx_) + std::fabs(ry_)) / 2;
    // Rounded half up; StepCount gives 0 for a negative or NaN count.
    num_ = StepCount(2 * std::numbers::pi / AngularStep(r, scale_) + 0.5);
  }
}

unsigned Ellipse::Vertex(double& x, double& y) {
  if (step_ == num_) {
    ++step_;
    return PathCmdEndPolyClosedCCW;
  }
  if (step_ > num_) return PathCmdStop;
  double angle = static_cast<double>(step_) / static_cast<double>(num_) * 2.0 * std::numbers::pi;
  if (cw_) angle = 2.0 * std::numbers::pi - angle;
  x = x_ + std::cos(angle) * rx_;
  y = y_ + std::sin(angle) * ry_;
  ++step_;
  return step_ == 1 ? PathCmdMoveTo : PathCmdLineTo;
}

}  // namespace corvan::renderer::geometry
