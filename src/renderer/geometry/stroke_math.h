// The geometry of a stroke's caps and joins: the points that replace one end or one corner of
// a polyline once it is widened.
#pragma once

#include <cstdint>
#include <vector>

#include "renderer/geometry/vertex_sequence.h"

namespace corvan::renderer::geometry {

enum class LineCap : uint8_t { ButtCap = 0, SquareCap = 1, RoundCap = 2 };
enum class LineJoin : uint8_t {
  MiterJoin = 0,
  MiterJoinRevert = 1,
  RoundJoin = 2,
  BevelJoin = 3,
  MiterJoinRound = 4
};
enum class InnerJoin : uint8_t { InnerBevel = 0, InnerMiter = 1, InnerJag = 2, InnerRound = 3 };

struct Point {
  double x = 0;
  double y = 0;
};

class StrokeMath {
 public:
  // Takes the full line width; the outline lies width / 2 on each side. A negative width
  // swaps the sides.
  void SetWidth(double line_width);
  double HalfWidth() const { return width_; }
  double WidthEpsilon() const { return widthEps_; }
  void SetLineCap(LineCap cap) { lineCap_ = cap; }
  void SetLineJoin(LineJoin join) { lineJoin_ = join; }
  void SetInnerJoin(InnerJoin join) { innerJoin_ = join; }
  void SetMiterLimit(double limit) { miterLimit_ = limit; }
  void SetInnerMiterLimit(double limit) { innerMiterLimit_ = limit; }
  void SetApproximationScale(double scale) { approxScale_ = scale; }
  LineCap Cap() const { return lineCap_; }
  LineJoin Join() const { return lineJoin_; }

  // The points of the cap at p0, the end point whose neighbour is p1, len = |p0 p1|.
  void CalcCap(std::vector<Point>& out, const DistVertex& p0, const DistVertex& p1,
               double len) const;
  // The points at the corner p1 between p0 and p2; len1 = |p0 p1|, len2 = |p1 p2|.
  void CalcJoin(std::vector<Point>& out, const DistVertex& p0, const DistVertex& p1,
                const DistVertex& p2, double len1, double len2) const;

 private:
  void calcArc(std::vector<Point>& out, double x, double y, double dx1, double dy1, double dx2,
               double dy2) const;
  void calcMiter(std::vector<Point>& out, const DistVertex& p0, const DistVertex& p1,
                 const DistVertex& p2, double dx1, double dy1, double dx2, double dy2,
                 LineJoin join, double limit, double dbevel) const;

  double width_ = 0.5;
  double widthAbs_ = 0.5;
  double widthEps_ = 0.5 / 1024.0;
  double widthSign_ = 1;
  double miterLimit_ = 4.0;
  double innerMiterLimit_ = 1.01;
  double approxScale_ = 1.0;
  LineCap lineCap_ = LineCap::ButtCap;
  LineJoin lineJoin_ = LineJoin::MiterJoin;
  InnerJoin innerJoin_ = InnerJoin::InnerMiter;
};

}  // namespace corvan::renderer::geometry
