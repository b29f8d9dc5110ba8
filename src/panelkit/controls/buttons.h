// The push button and the number field (a value between minus and plus buttons). No layout of
// the reverb uses them; they complete the toolkit.
#pragma once

#include <functional>

#include "panelkit/controls/widget.h"

namespace corvan::panelkit {

class buttonWidget final : public widget {
 public:
  panelkit::row row;
  std::function<void()> pushed;
  bool down = false;  // while held: the pointer is inside the box

  panelkit::base& data() override { return row.base; }
  void enter(Panel& panel) override;
  std::optional<rect> field() const override { return std::nullopt; }
  part hit(double px, double py) const override;
  void paint(canvas& on, const look& with) override;
  void press(Panel& panel, part where, double px, double py) override;
  bool turn(Panel&, double) override { return false; }
  // Pressed while the held pointer is inside the box; pushes when let go there.
  void drag(Panel& panel, double px, double py, double rise) override;
  void letGo() override { down = false; }
  void released(Panel& panel, double px, double py) override;
  bool pressedLook() const override { return down; }
  bool toEnd(Panel&, bool) override { return false; }

  void push();
};

inline constexpr double fieldButton = 24;  // width of the number field's minus and plus buttons

class numberFieldWidget final : public widget {
 public:
  panelkit::row row;
  double stacked = 0;  // width of a column at the right holding plus over minus; 0 for none

  panelkit::base& data() override { return row.base; }
  void enter(Panel& panel) override;
  std::optional<rect> field() const override;
  part hit(double px, double py) const override;
  void paint(canvas& on, const look& with) override;
  void press(Panel& panel, part where, double px, double py) override;
  bool turn(Panel& panel, double notches) override;
  // A double click on the value field resets it; a held minus or plus repeats.
  bool resetsOnDoubleClick(part where) const override { return where == partValue; }
  bool repeatsWhileHeld() const override { return true; }
};

}  // namespace corvan::panelkit
