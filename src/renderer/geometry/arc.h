// The arc generator: points along an elliptic arc at the angular step of its radius.
#pragma once

#include "renderer/geometry/path_commands.h"

namespace corvan::renderer::geometry {

class Arc {
 public:
  Arc() = default;
  Arc(double x, double y, double rx, double ry, double a1, double a2, bool ccw = true,
      double scale = 1.0) {
    Init(x, y, rx, ry, a1, a2, ccw, scale);
  }

  void Init(double x, double y, double rx, double ry, double a1, double a2, bool ccw = true,
            double scale = 1.0);
  double Step() const { return da_; }
  void Rewind(unsigned path_id);
  // The first point carries a move, the others lines; the last point is exactly at the end
  // angle.
  unsigned Vertex(double& x, double& y);

 private:
  void normalize(double a1, double a2, bool ccw);

  double x_ = 0, y_ = 0, rx_ = 0, ry_ = 0;
  double angle_ = 0, start_ = 0, end_ = 0, scale_ = 1.0, da_ = 0;
  bool ccw_ = true;
  bool initialized_ = false;
  unsigned pathCmd_ = PathCmdStop;
};

}  // namespace corvan::renderer::geometry
