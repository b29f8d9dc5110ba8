// Affine transforms and the pipeline stage that applies one to the vertices of its source.
#pragma once

#include <cmath>

#include "renderer/geometry/path_commands.h"

namespace corvan::renderer::geometry {

struct Affine {
  double SX = 1, SHY = 0, SHX = 0, SY = 1, TX = 0, TY = 0;

  void Transform(double& x, double& y) const {
    const double tx = x;
    x = SX * tx + SHX * y + TX;
    y = SHY * tx + SY * y + TY;
  }

  // How much one unit of length grows on screen: the transformed diagonal (1, 1) measured
  // against its untransformed length. Flattening tolerances scale by it.
  double WorldToScreenScalar(double scalar) const {
    double x1 = 0, y1 = 0, x2 = scalar, y2 = scalar;
    Transform(x1, y1);
    Transform(x2, y2);
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)) / std::sqrt(2.0);
  }
};

template <typename Source>
class TransformConverter {
 public:
  TransformConverter(Source& source, const Affine& transform)
      : source_(&source), transform_(&transform) {}

  void Rewind(unsigned path_id) { source_->Rewind(path_id); }
  Vertex Next() {
    Vertex v = source_->Next();
    if (IsVertex(v.cmd)) transform_->Transform(v.x, v.y);
    return v;
  }

 private:
  Source* source_;
  const Affine* transform_;
};

}  // namespace corvan::renderer::geometry
