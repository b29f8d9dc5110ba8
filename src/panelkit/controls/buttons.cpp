// Building the push button and the number field, their geometry and behaviour.
#include "panelkit/controls/buttons.h"

#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

Result<std::unique_ptr<widget>> Button::build(panelkit::base built) const {
  auto made = std::make_unique<buttonWidget>();
  made->row.base = std::move(built);
  made->row.box = {X, Y, W, boxHeight};
  made->pushed = Pushed;
  return {std::move(made), {}};
}

part buttonWidget::hit(double px, double py) const {
  return row.box.contains(px, py) ? partBody : partNone;
}

void buttonWidget::press(Panel& panel, part, double, double) {
  // Pressing only shows the button as down, and only if the panel grants the hold; the callback
  // waits for released.
  if (panel.hold(*this)) down = true;
}

void buttonWidget::push() {
  // Enabled is asked at the moment of pushing, so a button disabled while held does nothing when
  // let go.
  if (pushed && row.base.enabled()) pushed();
}

void buttonWidget::enter(Panel&) { push(); }

void buttonWidget::drag(Panel& panel, double px, double py, double) {
  const bool inside = row.box.contains(px, py);
  // Repaints only when the pointer crosses the edge of the box, not on every move.
  if (inside != down) {
    down = inside;
    panel.invalidate();
  }
}

void buttonWidget::released(Panel&, double px, double py) {
  // The release position decides, not down, so letting go outside cancels the push.
  if (row.box.contains(px, py)) push();
}

Result<std::unique_ptr<widget>> NumberField::build(panelkit::base built) const {
  auto made = std::make_unique<numberFieldWidget>();
  made->row.base = std::move(built);
  made->row.box = {X, Y, W, boxHeight};
  made->row.labelX = LabelX;
  made->stacked = Stacked;
  return {std::move(made), {}};
}

std::optional<rect> numberFieldWidget::field() const {
  const rect& box = row.box;
  // These edges must agree with hit. For a box 100 wide at x 0, a stacked column of 20 leaves 0 to
  // 80; without one the field spans 24 to 76.
  if (stacked > 0) return rect{box.x, box.y, box.w - stacked, box.h};
  return rect{box.x + fieldButton, box.y, box.w - 2 * fieldButton, box.h};
}

part numberFieldWidget::hit(double px, double py) const {
  const rect& box = row.box;
  // Points outside are gone after this, so each test below needs to check one edge only.
  if (!box.contains(px, py)) return partNone;
  if (stacked > 0) {
    if (px < box.x + box.w - stacked) return partValue;
    return py < box.y + box.h / 2 ? partPlus : partMinus;
  }
  if (px < box.x + fieldButton) return partMinus;
  if (px >= box.x + box.w - fieldButton) return partPlus;
  return partValue;
}

void numberFieldWidget::enter(Panel& panel) { panel.open(*this); }

void numberFieldWidget::press(Panel& panel, part where, double, double) {
  if (where == partValue) {
    panel.open(*this);
  } else if (where == partMinus || where == partPlus) {
    // The direction is set before nudgeHeld, which is given none itself. The first nudge happens
    // at once, if the hold is granted.
    panel.startRepeat(where == partPlus ? 1 : -1);
    if (panel.hold(*this)) panel.nudgeHeld(*this);
  }
}

bool numberFieldWidget::turn(Panel& panel, double notches) {
  // moved clamps at the ends: a continuous 0.995 turned by 2 notches stops at 1.
  panel.set(*this, row.base.moved(panel.value(*this), notches));
  return true;
}

}  // namespace corvan::panelkit
