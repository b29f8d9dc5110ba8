// The ellipse generator: a closed polygon whose vertex count follows the radius.
#pragma once

#include "renderer/geometry/path_commands.h"

namespace corvan::renderer::geometry {

class Ellipse {
 public:
  // num_steps 0 chooses the count from the mean radius at the approximation scale.
  Ellipse(double x, double y, double rx, double ry, int num_steps = 0, bool cw = false,
          double scale = 1.0);

  int NumSteps() const { return num_; }
  void Rewind(unsigned /*path_id*/) { step_ = 0; }
  // Points from angle 0 around the centre, then the closed end of polygon, then stop.
  unsigned Vertex(double& x, double& y);

 private:
  double x_, y_, rx_, ry_, scale_;
  int num_ = 0;
  int step_ = 0;
  bool cw_;
};

inline Ellipse NewEllipseWithParams(int num_steps, bool cw, double x, double y, double rx,
                                    double ry) {
  return Ellipse(x, y, rx, ry, num_steps, cw);
}

}  // namespace corvan::renderer::geometry
