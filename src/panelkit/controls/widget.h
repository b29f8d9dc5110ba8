// A built control as the panel sees it: its geometry (rect), the parts a pointer can hit, the
// look it is painted with, and the widget interface every control kind implements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "native/event.h"
#include "panelkit/canvas/geometry.h"
#include "panelkit/controls/base.h"
#include "panelkit/entry/text_entry.h"

namespace corvan::panelkit {

class Panel;
class canvas;

enum part : uint8_t {
  partNone = 0,
  partBody = 1,
  partValue = 2,  // the typed-value field
  partMinus = 3,
  partPlus = 4,
  partChoice = 5,
};

// Everything a control is painted with. The panel repaints when any field differs from the
// last paint, so every field that changes the picture belongs here.
struct look {
  double value = 0;
  bool focused = false;
  bool disabled = false;
  std::optional<panelkit::entry> entry;  // a copy of the open text entry when it is this control's
  bool pressed = false;
  std::string text;  // text-line controls only
  int32_t tone = 0;
  bool operator==(const look&) const = default;
};

// What the panel asks of a built control. The panel never asks which kind a control is: what
// differs between kinds is a method here, and the defaults are what most kinds do.
class widget {
 public:
  virtual ~widget() = default;
  virtual base& data() = 0;
  const base& data() const { return const_cast<widget*>(this)->data(); }
  // The Enter key or the space bar on the focused control.
  virtual void enter(Panel& panel) = 0;
  // The typed-value field, when the control has one.
  virtual std::optional<rect> field() const = 0;
  virtual part hit(double x, double y) const = 0;
  virtual void paint(canvas& on, const look& with) = 0;
  // A primary-button press on `where`.
  virtual void press(Panel& panel, part where, double x, double y) = 0;
  // The wheel or arrow keys; true when handled.
  virtual bool turn(Panel& panel, double notches) = 0;

  // The pointer moved to (x, y) while this control is held, `rise` logical units upwards
  // (already divided for a fine drag).
  virtual void drag(Panel& /*panel*/, double /*x*/, double /*y*/, double /*rise*/) {}
  // The hold ended, for whatever reason (button up, lost capture or focus, detaching).
  virtual void letGo() {}
  // The primary button went up at (x, y) and ended the hold (after letGo).
  virtual void released(Panel& /*panel*/, double /*x*/, double /*y*/) {}
  // Whether a double click on `where` resets the value to the parameter's default.
  virtual bool resetsOnDoubleClick(part /*where*/) const { return false; }
  // Whether the control, while held, is painted pressed.
  virtual bool pressedLook() const { return false; }
  // Whether a held control repeats its step on the panel's repeat clock.
  virtual bool repeatsWhileHeld() const { return false; }
  // The notches an arrow key turns the control by: up and right raise the value, each by one
  // notch or by a tenth with a fine step (`fine` is 10 then, else 1).
  virtual double arrowNotches(native::Key key, double fine) const {
    return key == native::KeyUp || key == native::KeyRight ? 1 / fine : -1 / fine;
  }
  // Home (`first`) or End: the first or the last value; false when the control has none.
  virtual bool toEnd(Panel& panel, bool first);
  // The space bar on a control reached with Tab; false when the key is not the control's.
  virtual bool space(Panel& panel) {
    if (field()) return false;
    enter(panel);
    return true;
  }
};

// The shape shared by box-like controls.
struct row {
  panelkit::base base;
  rect box;
  double labelX = 0;
};

}  // namespace corvan::panelkit
