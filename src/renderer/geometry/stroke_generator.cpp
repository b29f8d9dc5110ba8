// The stroke generator's state machine: start cap, the left side forwards, end cap, the right
// side backwards (or, for a closed path, the outer and the inner outline).
#include "renderer/geometry/stroke_generator.h"

namespace corvan::renderer::geometry {

void StrokeGenerator::RemoveAll() {
  srcVertices_.RemoveAll();
  closed_ = false;
  status_ = Status::Initial;
}

void StrokeGenerator::AddVertex(unsigned cmd, double x, double y) {
  status_ = Status::Initial;
  if (IsMoveTo(cmd)) {
    srcVertices_.ModifyLast({x, y, 0});
  } else if (IsVertex(cmd)) {
    srcVertices_.Add({x, y, 0});
  } else {
    closed_ = HasCloseFlag(cmd);
  }
}

void StrokeGenerator::Rewind(unsigned /*path_id*/) {
  if (status_ == Status::Initial) {
    srcVertices_.Close(closed_);
    if (srcVertices_.Size() < 3) closed_ = false;
  }
  status_ = Status::Ready;
  srcVertex_ = 0;
  outVertex_ = 0;
}

Vertex StrokeGenerator::Next() {
  // The first point after Ready or CloseFirst starts a new outline.
  unsigned cmd = PathCmdLineTo;
  for (;;) {
    switch (status_) {
      case Status::Initial:
        Rewind(0);
        [[fallthrough]];
      case Status::Ready:
        if (srcVertices_.Size() < 2 + (closed_ ? 1u : 0u)) return {};
        status_ = closed_ ? Status::Outline1 : Status::Cap1;
        cmd = PathCmdMoveTo;
        srcVertex_ = 0;
        outVertex_ = 0;
        break;
      case Status::Cap1:
        stroker_.CalcCap(outVertices_, srcVertices_[0], srcVertices_[1], srcVertices_[0].Dist);
        srcVertex_ = 1;
        prevStatus_ = Status::Outline1;
        status_ = Status::OutVertices;
        outVertex_ = 0;
        break;
      case Status::Cap2: {
        const size_t n = srcVertices_.Size();
        stroker_.CalcCap(outVertices_, srcVertices_[n - 1], srcVertices_[n - 2],
                         srcVertices_[n - 2].Dist);
        prevStatus_ = Status::Outline2;
        status_ = Status::OutVertices;
        outVertex_ = 0;
        break;
      }
      case Status::Outline1:
        if (closed_) {
          if (srcVertex_ >= srcVertices_.Size()) {
            prevStatus_ = Status::CloseFirst;
            status_ = Status::EndPoly1;
            break;
          }
        } else if (srcVertex_ >= srcVertices_.Size() - 1) {
          status_ = Status::Cap2;
          break;
        }
        stroker_.CalcJoin(outVertices_, srcVertices_.Prev(srcVertex_),
                          srcVertices_.Curr(srcVertex_), srcVertices_.Next(srcVertex_),
                          srcVertices_.Prev(srcVertex_).Dist, srcVertices_.Curr(srcVertex_).Dist);
        ++srcVertex_;
        prevStatus_ = status_;
        status_ = Status::OutVertices;
        outVertex_ = 0;
        break;
      case Status::CloseFirst:
        status_ = Status::Outline2;
        cmd = PathCmdMoveTo;
        [[fallthrough]];
      case Status::Outline2:
        if (srcVertex_ <= (closed_ ? 0u : 1u)) {
          status_ = Status::EndPoly2;
          prevStatus_ = Status::Stop;
          break;
        }
        --srcVertex_;
        stroker_.CalcJoin(outVertices_, srcVertices_.Next(srcVertex_),
                          srcVertices_.Curr(srcVertex_), srcVertices_.Prev(srcVertex_),
                          srcVertices_.Curr(srcVertex_).Dist, srcVertices_.Prev(srcVertex_).Dist);
        prevStatus_ = status_;
        status_ = Status::OutVertices;
        outVertex_ = 0;
        break;
      case Status::OutVertices:
        if (outVertex_ >= outVertices_.size()) {
          status_ = prevStatus_;
        } else {
          const Point& p = outVertices_[outVertex_++];
          return {cmd, p.x, p.y};
        }
        break;
      case Status::EndPoly1:
        status_ = prevStatus_;
        return {PathCmdEndPolyClosedCCW, 0, 0};
      case Status::EndPoly2:
        status_ = prevStatus_;
        return {PathCmdEndPolyClosedCW, 0, 0};
      case Status::Stop:
        return {};
    }
  }
}

}  // namespace corvan::renderer::geometry
