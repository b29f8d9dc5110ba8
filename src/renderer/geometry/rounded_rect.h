// The rounded-rectangle generator: four corner arcs joined by the straight edges.
#pragma once

#include "renderer/geometry/arc.h"

namespace corvan::renderer::geometry {

class RoundedRect {
 public:
  // Corners in any order, one radius for every corner; a negative or NaN radius is 0.
  RoundedRect(double x1, double y1, double x2, double y2, double r);

  // Shrinks the radii so that the corners of a narrow box meet but never overlap.
  void NormalizeRadius();
  double RadiusX(int corner) const { return rx_[corner]; }
  double RadiusY(int corner) const { return ry_[corner]; }

  void Rewind(unsigned /*path_id*/) { status_ = 0; }
  unsigned Vertex(double& x, double& y);

 private:
  double x1_, y1_, x2_, y2_;
  double rx_[4];
  double ry_[4];
  int status_ = 0;
  Arc arc_;
};

}  // namespace corvan::renderer::geometry
