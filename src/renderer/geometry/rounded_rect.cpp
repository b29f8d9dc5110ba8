// Rounded-rectangle flattening.
#include "renderer/geometry/rounded_rect.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace corvan::renderer::geometry {
namespace {
constexpr double Pi = std::numbers::pi;
}  // namespace

RoundedRect::RoundedRect(double x1, double y1, double x2, double y2, double r)
    : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {
  if (x1_ > x2_) std::swap(x1_, x2_);
  if (y1_ > y2_) std::swap(y1_, y2_);
  // A negative corner radius has no meaning, and normalising it would multiply it by a
  // negative factor into a large positive one (a box inset to radius −1 would come out nearly
  // round); NaN would put every arc point at NaN. Both become square corners.
  if (!(r > 0)) r = 0;
  for (int i = 0; i < 4; ++i) {
    rx_[i] = r;
    ry_[i] = r;
  }
}

void RoundedRect::NormalizeRadius() {
  const double w = std::fabs(x2_ - x1_);
  const double h = std::fabs(y2_ - y1_);
  // Compared with <, so that a NaN ratio (a zero radius on a zero-sized box) changes nothing.
  double k = 1.0;
  double t = w / (rx_[0] + rx_[1]);
  if (t < k) k = t;
  t = w / (rx_[2] + rx_[3]);
  if (t < k) k = t;
  t = h / (ry_[0] + ry_[3]);
  if (t < k) k = t;
  t = h / (ry_[1] + ry_[2]);
  if (t < k) k = t;
  if (k < 1.0) {
    for (int i = 0; i < 4; ++i) {
      rx_[i] *= k;
      ry_[i] *= k;
    }
  }
}

unsigned RoundedRect::Vertex(double& x, double& y) {
  // Corners counter-clockwise in angle (y down): top left, top right, bottom right, bottom left.
  for (;;) {
    switch (status_) {
      case 0:
        arc_.Init(x1_ + rx_[0], y1_ + ry_[0], rx_[0], ry_[0], Pi, Pi + Pi * 0.5);
        break;
      case 2:
        arc_.Init(x2_ - rx_[1], y1_ + ry_[1], rx_[1], ry_[1], Pi + Pi * 0.5, 0.0);
        break;
      case 4:
        arc_.Init(x2_ - rx_[2], y2_ - ry_[2], rx_[2], ry_[2], 0.0, Pi * 0.5);
        break;
      case 6:
        arc_.Init(x1_ + rx_[3], y2_ - ry_[3], rx_[3], ry_[3], Pi * 0.5, Pi);
        break;
      case 1:
      case 3:
      case 5:
      case 7: {
        const unsigned cmd = arc_.Vertex(x, y);
        if (!IsStop(cmd)) return status_ == 1 ? cmd : PathCmdLineTo;
        ++status_;
        continue;
      }
      case 8:
        ++status_;
        return PathCmdEndPolyClosedCCW;
      default:
        return PathCmdStop;
    }
    arc_.Rewind(0);
    ++status_;
  }
}

}  // namespace corvan::renderer::geometry
