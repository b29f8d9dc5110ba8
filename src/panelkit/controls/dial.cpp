// Building the dial, its geometry and what a press or a turn does to it.
#include "panelkit/controls/dial.h"

#include <algorithm>
#include <cmath>

#include "errors/format.h"
#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

// Builds the rotary knob and maps presses, drags and wheel turns to parameter values. place and at
// convert between a value and its position on the sweep, so they must be given together or both
// fall back to identity. A press on the knob stores the current position in sweep, and each drag
// then moves that position and reports a change only when the snapped value differs.
Result<std::unique_ptr<widget>> Dial::build(panelkit::base built) const {
  if (static_cast<bool>(Place) != static_cast<bool>(At)) {
    return {nullptr, Errorf("panelkit: the dial of %q needs both Place and At",
                            built.param ? built.param->Name : std::string())};
  }
  auto made = std::make_unique<dialWidget>();
  made->x = X;
  made->y = Y;
  made->r = Radius == 0 ? dialRadius : Radius;
  made->valueY = ValueY == 0 ? Y + made->r + 14 : ValueY;
  made->low = Low;
  made->high = High;
  const auto identity = [](double v) { return v; };
  made->place = Place ? Place : std::function<double(double)>(identity);
  made->at = At ? At : std::function<double(double)>(identity);
  made->base = std::move(built);
  return {std::move(made), {}};
}

rect dialWidget::valueField() const {
  // A radius of 24 gives a width of 64; below a radius of 20 the minimum of 56 applies.
  const double w = std::max(56.0, 16 + 2 * r);
  return {x - w / 2, valueY - 10, w, 20};
}

double dialWidget::angle(double v) const {
  // The snapped value is drawn, so the pointer jumps from step to step; position 0.5 points
  // straight up.
  return sweepFrom + (sweepTo - sweepFrom) * place(base.snap(v));
}

part dialWidget::hit(double px, double py) const {
  if (std::hypot(px - x, py - y) <= r + 4) return partBody;
  if (valueField().contains(px, py)) return partValue;
  return partNone;
}

void dialWidget::enter(Panel& panel) { panel.open(*this); }

void dialWidget::press(Panel& panel, part where, double px, double py) {
  if (where == partValue) {
    panel.open(*this);
  } else if (where == partBody && panel.hold(*this)) {
    sweep = std::clamp(place(std::clamp(panel.value(*this), 0.0, 1.0)), 0.0, 1.0);
    panel.startDrag(px, py);
  }
}

void dialWidget::drag(Panel& panel, double, double, double rise) {
  if (rise == 0) return;
  const double before = base.snap(at(sweep));
  // The position stays unsnapped so that small movements add up until they reach the next step.
  sweep = std::clamp(sweep + rise / dragRange, 0.0, 1.0);
  const double after = base.snap(at(sweep));
  // A knob that moved is no longer the first half of a double click.
  panel.forgetClick();
  if (after != before) panel.change(after);
}

bool dialWidget::turn(Panel& panel, double notches) {
  const double v = panel.value(*this);
  const double m = base.moved(v, notches);
  if (m != base.snap(v)) panel.set(*this, m);
  return true;
}

}  // namespace corvan::panelkit
