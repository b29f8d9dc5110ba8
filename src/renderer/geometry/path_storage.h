// The path storage: the list of commands a drawing operation writes and the vertex chain reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "renderer/geometry/path_commands.h"

namespace corvan::renderer::geometry {

struct PathVertex {
  double X = 0;
  double Y = 0;
  uint8_t Cmd = PathCmdStop;
};

class PathStorage {
 public:
  void MoveTo(double x, double y) { vertices_.push_back({x, y, PathCmdMoveTo}); }
  void LineTo(double x, double y) { vertices_.push_back({x, y, PathCmdLineTo}); }

  // Appends an end-of-polygon command only after a vertex command, so that an empty path or
  // a path that is already closed never gets a second, empty polygon end.
  void EndPoly(uint8_t flags) {
    if (!vertices_.empty() && IsVertex(vertices_.back().Cmd)) {
      vertices_.push_back({0, 0, static_cast<uint8_t>(PathCmdEndPoly | flags)});
    }
  }
  void ClosePolygon() { EndPoly(PathFlagsClose); }

  // Keeps the capacity: the drawing context empties the path for every shape.
  void RemoveAll() {
    vertices_.clear();
    iterator_ = 0;
  }

  void Rewind(unsigned path_id) { iterator_ = path_id; }
  Vertex Next() {
    if (iterator_ >= vertices_.size()) return {};
    const PathVertex& v = vertices_[iterator_++];
    return {v.Cmd, v.X, v.Y};
  }

  size_t Size() const { return vertices_.size(); }
  const PathVertex& At(size_t i) const { return vertices_[i]; }

 private:
  std::vector<PathVertex> vertices_;
  size_t iterator_ = 0;
};

}  // namespace corvan::renderer::geometry
