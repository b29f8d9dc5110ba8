// The curve stage of the vertex chain. The drawing operations produce only moves, lines and
// polygon ends, which pass through unchanged; curve control points are not flattened.
#pragma once

#include "renderer/geometry/path_commands.h"

namespace corvan::renderer::geometry {

template <typename Source>
class CurveConverter {
 public:
  explicit CurveConverter(Source& source) : source_(&source) {}

  void SetApproximationScale(double scale) { approximationScale_ = scale; }
  double ApproximationScale() const { return approximationScale_; }

  void Rewind(unsigned path_id) {
    source_->Rewind(path_id);
    lastX_ = 0;
    lastY_ = 0;
  }

  Vertex Next() {
    Vertex v = source_->Next();
    if (IsVertex(v.cmd)) {
      lastX_ = v.x;
      lastY_ = v.y;
    }
    return v;
  }

 private:
  Source* source_;
  double approximationScale_ = 1.0;
  // The last point, where a following curve would start.
  double lastX_ = 0;
  double lastY_ = 0;
};

}  // namespace corvan::renderer::geometry
