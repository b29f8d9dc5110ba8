// The stroke generator: turns the points of one sub-path into the closed outline(s) of its
// widened line, one vertex at a time.
#pragma once

#include <cstddef>
#include <vector>

#include "renderer/geometry/path_commands.h"
#include "renderer/geometry/stroke_math.h"
#include "renderer/geometry/vertex_sequence.h"

namespace corvan::renderer::geometry {

class StrokeGenerator {
 public:
  StrokeMath& Stroker() { return stroker_; }
  const StrokeMath& Stroker() const { return stroker_; }

  // Forgets the points of the previous sub-path; the storage is kept.
  void RemoveAll();
  void AddVertex(unsigned cmd, double x, double y);
  void Rewind(unsigned path_id);
  Vertex Next();

 private:
  enum class Status {
    Initial = 0,
    Ready = 1,
    Cap1 = 2,
    Cap2 = 3,
    Outline1 = 4,
    CloseFirst = 5,
    Outline2 = 6,
    OutVertices = 7,
    EndPoly1 = 8,
    EndPoly2 = 9,
    Stop = 10
  };

  StrokeMath stroker_;
  VertexSequence srcVertices_;
  std::vector<Point> outVertices_;
  bool closed_ = false;
  Status status_ = Status::Initial;
  Status prevStatus_ = Status::Initial;
  size_t srcVertex_ = 0;
  size_t outVertex_ = 0;
};

}  // namespace corvan::renderer::geometry
