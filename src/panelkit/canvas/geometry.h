// Points and rectangles in logical units (pixels at scale 1, origin top left, y downwards).
#pragma once

namespace corvan::panelkit {

struct point {
  double x = 0;
  double y = 0;
  friend bool operator==(const point&, const point&) = default;
};

struct rect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;

  // Half-open on both axes: the right and bottom edges are outside.
  bool contains(double px, double py) const {
    return px >= x && px < x + w && py >= y && py < y + h;
  }
  friend bool operator==(const rect&, const rect&) = default;
};

}  // namespace corvan::panelkit
