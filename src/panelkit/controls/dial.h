// The dial: a rotary knob over a 270-degree sweep with its value text under it.
#pragma once

#include <functional>
#include <string>

#include "panelkit/canvas/theme.h"
#include "panelkit/controls/widget.h"

namespace corvan::panelkit {

inline constexpr double sweepFrom = 3 * 3.14159265358979323846 / 4;  // lower left
inline constexpr double sweepTo = 9 * 3.14159265358979323846 / 4;    // lower right

// A small text placed by the dial; empty when its text is.
struct caption {
  std::string text;
  double x = 0;
  double baseline = 0;
  panelkit::align align = alignLeft;
  rect box;
};

class dialWidget final : public widget {
 public:
  panelkit::base base;
  double x = 0;
  double y = 0;
  double r = 0;
  double valueY = 0;
  std::string low;
  std::string high;
  std::function<double(double)> place;  // value -> position along the sweep, 0..1
  std::function<double(double)> at;     // and back
  double sweep = 0;  // while held: the drag's position along the sweep, 0..1, unsnapped

  panelkit::base& data() override { return base; }
  void enter(Panel& panel) override;
  std::optional<rect> field() const override { return valueField(); }
  part hit(double px, double py) const override;
  void paint(canvas& on, const look& with) override;
  void press(Panel& panel, part where, double px, double py) override;
  bool turn(Panel& panel, double notches) override;
  // A vertical drag sweeps the dial; a double click on the knob resets it.
  void drag(Panel& panel, double px, double py, double rise) override;
  bool resetsOnDoubleClick(part where) const override { return where == partBody; }

  rect valueField() const;
  // The angle a value is drawn at.
  double angle(double v) const;
  // Where the end texts go: (low, high).
  std::pair<caption, caption> ends() const;
};

caption newCaption(const std::string& text, panelkit::align alignment, double x, double baseline);

}  // namespace corvan::panelkit
