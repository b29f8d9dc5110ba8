// Caps, joins, miters and round arcs of the stroker.
#include "renderer/geometry/stroke_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "renderer/geometry/angular_step.h"

namespace corvan::renderer::geometry {
namespace {

constexpr double Pi = std::numbers::pi;
// Offset lines whose cross term is below this are parallel.
constexpr double IntersectionEpsilon = 1e-30;

// Which side of the line (x1, y1) -> (x2, y2) the point (x, y) lies on, scaled by the length.
double crossProduct(double x1, double y1, double x2, double y2, double x, double y) {
  return (x - x2) * (y2 - y1) - (y - y2) * (x2 - x1);
}

// Intersection of the line through a and b with the line through c and d.
bool intersect(double ax, double ay, double bx, double by, double cx, double cy, double dx,
               double dy, double& x, double& y) {
  const double num = (ay - cy) * (dx - cx) - (ax - cx) * (dy - cy);
  const double den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
  if (std::fabs(den) < IntersectionEpsilon) return false;
  const double r = num / den;
  x = ax + r * (bx - ax);
  y = ay + r * (by - ay);
  return true;
}

}  // namespace

void StrokeMath::SetWidth(double line_width) {
  width_ = line_width * 0.5;
  if (width_ < 0) {
    widthAbs_ = -width_;
    widthSign_ = -1;
  } else {
    widthAbs_ = width_;
    widthSign_ = 1;
  }
  widthEps_ = width_ / 1024.0;
}

void StrokeMath::calcArc(std::vector<Point>& out, double x, double y, double dx1, double dy1,
                         double dx2, double dy2) const {
  double a1 = std::atan2(dy1 * widthSign_, dx1 * widthSign_);
  double a2 = std::atan2(dy2 * widthSign_, dx2 * widthSign_);
  double step = AngularStep(widthAbs_, approxScale_);
  out.push_back({x + dx1, y + dy1});
  if (widthSign_ > 0) {
    if (a1 > a2) a2 += 2 * Pi;
    const int n = StepCount((a2 - a1) / step);
    step = (a2 - a1) / (n + 1);
    a1 += step;
    for (int i = 0; i < n; ++i) {
      out.push_back({x + std::cos(a1) * width_, y + std::sin(a1) * width_});
      a1 += step;
    }
  } else {
    if (a1 < a2) a2 -= 2 * Pi;
    const int n = StepCount((a1 - a2) / step);
    step = (a1 - a2) / (n + 1);
    a1 -= step;
    for (int i = 0; i < n; ++i) {
      out.push_back({x + std::cos(a1) * width_, y + std::sin(a1) * width_});
      a1 -= step;
    }
  }
  out.push_back({x + dx2, y + dy2});
}

void StrokeMath::calcMiter(std::vector<Point>& out, const DistVertex& p0, const DistVertex& p1,
                           const DistVertex& p2, double dx1, double dy1, double dx2, double dy2,
                           LineJoin join, double limit, double dbevel) const {
  double xi = p1.X;
  double yi = p1.Y;
  double di = 1;
  const double lim = widthAbs_ * limit;
  bool limitExceeded = true;
  bool intersectionFailed = true;
  if (intersect(p0.X + dx1, p0.Y - dy1, p1.X + dx1, p1.Y - dy1, p1.X + dx2, p1.Y - dy2, p2.X + dx2,
                p2.Y - dy2, xi, yi)) {
    di = std::hypot(xi - p1.X, yi - p1.Y);
    if (di <= lim) {
      out.push_back({xi, yi});
      limitExceeded = false;
    }
    intersectionFailed = false;
  } else {
    // Parallel offset lines: when the offset point lies on the same side of both segments the
    // path goes straight on and one point is the whole join; otherwise it turns back on itself.
    const double ox = p1.X + dx1;
    const double oy = p1.Y - dy1;
    if ((crossProduct(p0.X, p0.Y, p1.X, p1.Y, ox, oy) < 0.0) ==
        (crossProduct(p1.X, p1.Y, p2.X, p2.Y, ox, oy) < 0.0)) {
      out.push_back({ox, oy});
      limitExceeded = false;
    }
  }
  if (!limitExceeded) return;
  switch (join) {
    case LineJoin::MiterJoinRevert:
      out.push_back({p1.X + dx1, p1.Y - dy1});
      out.push_back({p1.X + dx2, p1.Y - dy2});
      break;
    case LineJoin::MiterJoinRound:
      calcArc(out, p1.X, p1.Y, dx1, -dy1, dx2, -dy2);
      break;
    default:
      if (intersectionFailed) {
        const double m = limit * widthSign_;
        out.push_back({p1.X + dx1 + dy1 * m, p1.Y - dy1 + dx1 * m});
        out.push_back({p1.X + dx2 - dy2 * m, p1.Y - dy2 - dx2 * m});
      } else {
        const double x1 = p1.X + dx1;
        const double y1 = p1.Y - dy1;
        const double x2 = p1.X + dx2;
        const double y2 = p1.Y - dy2;
        const double t = (lim - dbevel) / (di - dbevel);
        out.push_back({x1 + (xi - x1) * t, y1 + (yi - y1) * t});
        out.push_back({x2 + (xi - x2) * t, y2 + (yi - y2) * t});
      }
      break;
  }
}

void StrokeMath::CalcCap(std::vector<Point>& out, const DistVertex& p0, const DistVertex& p1,
                         double len) const {
  out.clear();
  const double dx1 = (p1.Y - p0.Y) / len * width_;
  const double dy1 = (p1.X - p0.X) / len * width_;
  if (lineCap_ != LineCap::RoundCap) {
    double dx2 = 0;
    double dy2 = 0;
    if (lineCap_ == LineCap::SquareCap) {
      dx2 = dy1 * widthSign_;
      dy2 = dx1 * widthSign_;
    }
    out.push_back({p0.X - dx1 - dx2, p0.Y + dy1 - dy2});
    out.push_back({p0.X + dx1 - dx2, p0.Y - dy1 - dy2});
    return;
  }
  const int n = StepCount(Pi / AngularStep(widthAbs_, approxScale_));
  const double step = Pi / (n + 1);
  out.push_back({p0.X - dx1, p0.Y + dy1});
  if (widthSign_ > 0) {
    double a1 = std::atan2(dy1, -dx1) + step;
    for (int i = 0; i < n; ++i) {
      out.push_back({p0.X + std::cos(a1) * width_, p0.Y + std::sin(a1) * width_});
      a1 += step;
    }
  } else {
    double a1 = std::atan2(-dy1, dx1) - step;
    for (int i = 0; i < n; ++i) {
      out.push_back({p0.X + std::cos(a1) * width_, p0.Y + std::sin(a1) * width_});
      a1 -= step;
    }
  }
  out.push_back({p0.X + dx1, p0.Y - dy1});
}

void StrokeMath::CalcJoin(std::vector<Point>& out, const DistVertex& p0, const DistVertex& p1,
                          const DistVertex& p2, double len1, double len2) const {
  const double dx1 = width_ * (p1.Y - p0.Y) / len1;
  const double dy1 = width_ * (p1.X - p0.X) / len1;
  const double dx2 = width_ * (p2.Y - p1.Y) / len2;
  const double dy2 = width_ * (p2.X - p1.X) / len2;
  out.clear();
  const double cp = crossProduct(p0.X, p0.Y, p1.X, p1.Y, p2.X, p2.Y);
  if (cp != 0 && (cp > 0) == (width_ > 0)) {
    // The inner side of the corner.
    const double limit = std::max(innerMiterLimit_, std::min(len1, len2) / widthAbs_);
    switch (innerJoin_) {
      case InnerJoin::InnerBevel:
        out.push_back({p1.X + dx1, p1.Y - dy1});
        out.push_back({p1.X + dx2, p1.Y - dy2});
        break;
      case InnerJoin::InnerMiter:
        calcMiter(out, p0, p1, p2, dx1, dy1, dx2, dy2, LineJoin::MiterJoinRevert, limit, 0);
        break;
      case InnerJoin::InnerJag:
      case InnerJoin::InnerRound: {
        const double d = (dx1 - dx2) * (dx1 - dx2) + (dy1 - dy2) * (dy1 - dy2);
        if (d < len1 * len1 && d < len2 * len2) {
          calcMiter(out, p0, p1, p2, dx1, dy1, dx2, dy2, LineJoin::MiterJoinRevert, limit, 0);
        } else {
          out.push_back({p1.X + dx1, p1.Y - dy1});
          out.push_back({p1.X, p1.Y});
          if (innerJoin_ == InnerJoin::InnerRound) {
            calcArc(out, p1.X, p1.Y, dx2, -dy2, dx1, -dy1);
          }
          out.push_back({p1.X, p1.Y});
          out.push_back({p1.X + dx2, p1.Y - dy2});
        }
        break;
      }
    }
    return;
  }
  // The outer side.
  const double mx = (dx1 + dx2) / 2;
  const double my = (dy1 + dy2) / 2;
  const double dbevel = std::sqrt(mx * mx + my * my);
  if (lineJoin_ == LineJoin::RoundJoin || lineJoin_ == LineJoin::BevelJoin) {
    // An almost straight corner: one point where the offset lines meet is indistinguishable
    // from an arc or a bevel and much cheaper.
    if (approxScale_ * (widthAbs_ - dbevel) < widthEps_) {
      double xi = 0;
      double yi = 0;
      if (intersect(p0.X + dx1, p0.Y - dy1, p1.X + dx1, p1.Y - dy1, p1.X + dx2, p1.Y - dy2,
                    p2.X + dx2, p2.Y - dy2, xi, yi)) {
        out.push_back({xi, yi});
      } else {
        out.push_back({p1.X + dx1, p1.Y - dy1});
      }
      return;
    }
  }
  switch (lineJoin_) {
    case LineJoin::MiterJoin:
    case LineJoin::MiterJoinRevert:
    case LineJoin::MiterJoinRound:
      calcMiter(out, p0, p1, p2, dx1, dy1, dx2, dy2, lineJoin_, miterLimit_, dbevel);
      break;
    case LineJoin::RoundJoin:
      calcArc(out, p1.X, p1.Y, dx1, -dy1, dx2, -dy2);
      break;
    case LineJoin::BevelJoin:
      out.push_back({p1.X + dx1, p1.Y - dy1});
      out.push_back({p1.X + dx2, p1.Y - dy2});
      break;
  }
}

}  // namespace corvan::renderer::geometry
