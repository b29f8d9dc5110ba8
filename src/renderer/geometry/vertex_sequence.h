// The points of one sub-path as the stroker keeps them: each with its distance to the next,
// coincident points merged.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace corvan::renderer::geometry {

// Two points at most this far apart count as one.
inline constexpr double VertexDistanceEpsilon = 1e-14;

struct DistVertex {
  double X = 0;
  double Y = 0;
  double Dist = 0;

  // Stores the distance to next and says whether the two points are distinct; a merged
  // point gets a huge distance so that nothing divides by zero before it is dropped.
  bool MeasureTo(const DistVertex& next) {
    Dist = std::hypot(next.X - X, next.Y - Y);
    const bool distinct = Dist > VertexDistanceEpsilon;
    if (!distinct) Dist = 1.0 / VertexDistanceEpsilon;
    return distinct;
  }
};

class VertexSequence {
 public:
  size_t Size() const { return points_.size(); }
  void RemoveAll() { points_.clear(); }
  void RemoveLast() { points_.pop_back(); }
  DistVertex& operator[](size_t i) { return points_[i]; }
  const DistVertex& operator[](size_t i) const { return points_[i]; }

  // Before appending, the previous last point is dropped when it coincides with the one before.
  void Add(const DistVertex& point) {
    const size_t n = points_.size();
    if (n > 1 && !points_[n - 2].MeasureTo(points_[n - 1])) points_.pop_back();
    points_.push_back(point);
  }

  void ModifyLast(const DistVertex& point) {
    if (!points_.empty()) points_.pop_back();
    Add(point);
  }

  // Settles the sequence before it is stroked: trailing duplicates merged, and for a closed
  // path the closing distance measured (or the last point dropped when it repeats the first).
  void Close(bool closed) {
    while (points_.size() > 1) {
      const size_t n = points_.size();
      if (points_[n - 2].MeasureTo(points_[n - 1])) break;
      const DistVertex last = points_[n - 1];
      points_.pop_back();
      ModifyLast(last);
    }
    if (closed) {
      while (points_.size() > 1) {
        if (points_.back().MeasureTo(points_.front())) break;
        points_.pop_back();
      }
    }
  }

  // Neighbours wrap around, as a closed path needs.
  const DistVertex& Prev(size_t i) const {
    return points_[(i + points_.size() - 1) % points_.size()];
  }
  const DistVertex& Curr(size_t i) const { return points_[i]; }
  const DistVertex& Next(size_t i) const { return points_[(i + 1) % points_.size()]; }

 private:
  std::vector<DistVertex> points_;
};

}  // namespace corvan::renderer::geometry
