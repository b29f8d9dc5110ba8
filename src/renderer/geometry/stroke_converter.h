// The stroke stage of the vertex chain: splits its source into sub-paths, feeds each one to
// the stroke generator and hands on the generated outline.
#pragma once

#include "renderer/geometry/path_commands.h"
#include "renderer/geometry/stroke_generator.h"

namespace corvan::renderer::geometry {

// The adaptor between a vertex source and a generator that works one sub-path at a time.
template <typename Source, typename Generator>
class GeneratorAdaptor {
 public:
  explicit GeneratorAdaptor(Source& source) : source_(&source) {}

  Generator& Gen() { return generator_; }
  const Generator& Gen() const { return generator_; }

  void Rewind(unsigned path_id) {
    source_->Rewind(path_id);
    status_ = Status::Initial;
  }

  Vertex Next() {
    for (;;) {
      switch (status_) {
        case Status::Initial: {
          const Vertex first = source_->Next();
          startX_ = first.x;
          startY_ = first.y;
          lastCmd_ = first.cmd;
          status_ = Status::Accumulate;
          [[fallthrough]];
        }
        case Status::Accumulate:
          if (IsStop(lastCmd_)) return {};
          accumulate();
          status_ = Status::Generate;
          [[fallthrough]];
        case Status::Generate: {
          const Vertex v = generator_.Next();
          if (!IsStop(v.cmd)) return v;
          status_ = Status::Accumulate;
          break;
        }
      }
    }
  }

 private:
  enum class Status { Initial, Accumulate, Generate };

  // Collects one sub-path: from the pending start point up to the next move, the end of a
  // polygon or the end of the source.
  void accumulate() {
    generator_.RemoveAll();
    generator_.AddVertex(PathCmdMoveTo, startX_, startY_);
    for (;;) {
      const Vertex v = source_->Next();
      if (IsVertex(v.cmd)) {
        lastCmd_ = v.cmd;
        if (IsMoveTo(v.cmd)) {
          startX_ = v.x;
          startY_ = v.y;
          break;
        }
        generator_.AddVertex(v.cmd, v.x, v.y);
      } else if (IsStop(v.cmd)) {
        lastCmd_ = PathCmdStop;
        break;
      } else if (IsEndPoly(v.cmd)) {
        generator_.AddVertex(v.cmd, v.x, v.y);
        break;
      }
    }
    generator_.Rewind(0);
  }

  Source* source_;
  Generator generator_;
  Status status_ = Status::Initial;
  unsigned lastCmd_ = PathCmdStop;
  double startX_ = 0;
  double startY_ = 0;
};

template <typename Source>
class StrokeConverter {
 public:
  explicit StrokeConverter(Source& source) : adaptor_(source) {}

  StrokeMath& Stroker() { return adaptor_.Gen().Stroker(); }
  double Width() const { return 2 * adaptor_.Gen().Stroker().HalfWidth(); }

  void Rewind(unsigned path_id) { adaptor_.Rewind(path_id); }
  Vertex Next() { return adaptor_.Next(); }

 private:
  GeneratorAdaptor<Source, StrokeGenerator> adaptor_;
};

}  // namespace corvan::renderer::geometry
