// Arc flattening.
#include "renderer/geometry/arc.h"

#include <cmath>
#include <numbers>

#include "renderer/geometry/angular_step.h"

namespace corvan::renderer::geometry {

void Arc::Init(double x, double y, double rx, double ry, double a1, double a2, bool ccw,
               double scale) {
  x_ = x;
  y_ = y;
  rx_ = rx;
  ry_ = ry;
  scale_ = scale;
  normalize(a1, a2, ccw);
}

void Arc::normalize(double a1, double a2, bool ccw) {
  const double ra = (std::fabs(rx_) + std::fabs(ry_)) / 2;
  da_ = AngularStep(ra, scale_);
  // An infinite or NaN angle would never be brought into order; such an arc is just its end.
  if (std::isfinite(a1) && std::isfinite(a2)) {
    if (ccw) {
      while (a2 < a1) a2 += 2 * std::numbers::pi;
    } else {
      while (a1 < a2) a1 += 2 * std::numbers::pi;
    }
  }
  if (!ccw) da_ = -da_;
  ccw_ = ccw;
  start_ = a1;
  end_ = a2;
  initialized_ = true;
}

void Arc::Rewind(unsigned /*path_id*/) {
  pathCmd_ = PathCmdMoveTo;
  angle_ = start_;
}

unsigned Arc::Vertex(double& x, double& y) {
  if (IsStop(pathCmd_)) return PathCmdStop;
  if ((angle_ < end_ - da_ / 4) != ccw_) {
    x = x_ + std::cos(end_) * rx_;
    y = y_ + std::sin(end_) * ry_;
    pathCmd_ = PathCmdStop;
    return PathCmdLineTo;
  }
  x = x_ + std::cos(angle_) * rx_;
  y = y_ + std::sin(angle_) * ry_;
  angle_ += da_;
  const unsigned cmd = pathCmd_;
  pathCmd_ = PathCmdLineTo;
  return cmd;
}

}  // namespace corvan::renderer::geometry
