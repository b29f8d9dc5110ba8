// Routing window events: the input handler first, then presses, double clicks, drags and the
// wheel. Keys are in panel_keys.cpp.
#include <algorithm>
#include <cmath>

#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

namespace {
// Sends each window event to the layout's input handler and, if that does not take it, to the
// control concerned. A press finds its control with at(), settles any open list or entry, moves
// the focus and then resets or presses the control; later moves and the release go to the held
// control. Handlers and value changes can end the attachment, so its number is noted before such
// calls and checked before widgets are touched again.
constexpr double maxWheelNotches = 1000;
}  // namespace

bool Panel::Event(const native::Event& event) {
  if (window == nullptr) return false;
  // During a drag the handler is bypassed, so it cannot take the moves or the release from the
  // held control. Key releases and focus loss still reach it, so that it does not keep a key down.
  if (layout.Input && (held == nullptr || event.Kind == native::EventKeyUp ||
                       event.Kind == native::EventFocusOut)) {
    const uint64_t started = attachment;
    if (layout.Input->Event(*window, event)) {
      if (event.Kind == native::EventPointerDown && stillAttached(started)) {
        focus = nullptr;
        tabbed = false;
        invalidate();
      }
      return true;
    }
    if (!stillAttached(started)) return false;
  }
  switch (event.Kind) {
    case native::EventPointerDown:
      return event.Button == native::ButtonLeft && press(event);
    case native::EventPointerUp:
      return event.Button == native::ButtonLeft && pointerUp(event);
    case native::EventPointerMove:
      return move(event);
    case native::EventWheel:
      return wheel(event);
    case native::EventKeyDown:
      return key(event);
    case native::EventKeyEquivalent:
      return keyEquivalent(event);
    case native::EventFocusOut: {
      release();
      closeList();
      focus = nullptr;
      tabbed = false;
      apply();
      invalidate();
      return false;
    }
    case native::EventCaptureLost:
      release();
      return false;
    case native::EventClipboard:
      // The answer to a paste request may arrive after the entry has closed, and is then dropped.
      if (!entry || !event.Ok) return false;
      entry->insert(fromUTF8(firstLine(event.Text)));
      invalidate();
      return true;
    default:
      return false;
  }
}

// The first enabled widget in list order that reports a hit wins; a disabled one is passed over,
// so a widget under it can still be found.
std::pair<widget*, part> Panel::at(double x, double y) const {
  for (const auto& w : widgets) {
    const part where = w->hit(x, y);
    if (where != partNone && w->data().enabled()) return {w.get(), where};
  }
  return {nullptr, partNone};
}

bool Panel::doubled(widget* w, part where, const native::Event& event) {
  const auto time = now();
  bool twice = event.Clicks >= 2;
  if (!twice && click) {
    twice = click->w == w && click->where == where && std::abs(click->x - event.X) <= doubleReach &&
            std::abs(click->y - event.Y) <= doubleReach && time - click->at <= doubleClick;
  }
  // Forgetting the press after a double click makes a quick third press count as a first one,
  // unless the host itself reports two or more clicks.
  if (twice && w != nullptr) {
    click.reset();
  } else {
    click = lastPress{w, where, event.X, event.Y, time};
  }
  return twice;
}

bool Panel::press(const native::Event& event) {
  if (held != nullptr) return true;
  // Dismissing rather than just closing records the time, so that a press on the list's own choice
  // does not reopen it at once.
  if (list) dismissList();
  const auto [w, where] = at(event.X, event.Y);
  const bool twice = doubled(w, where, event);
  lastX = event.X;
  lastY = event.Y;

  if (entry) {
    if (w == entry->w && where == partValue) {
      if (!twice) {
        placeCaret(event.X);
        invalidate();
        return true;
      }
      if (!w->resetsOnDoubleClick(where)) {
        entry->selectAll();
        invalidate();
        return true;
      }
      // A double click on a value that resets resets it below instead of editing.
      entry.reset();
    } else {
      const uint64_t started = attachment;
      // Applying can run code that ends the attachment, after which w must not be used.
      if (!apply() || !stillAttached(started)) return true;
    }
  }

  focus = w;
  tabbed = false;
  invalidate();
  if (w == nullptr) {
    return layout.BackgroundPress && layout.BackgroundPress(event.X, event.Y);
  }
  window->Focus();
  if (twice && w->resetsOnDoubleClick(where)) {
    const base& b = w->data();
    set(*w, b.snap(b.param != nullptr ? b.param->DefaultValue : 0));
  } else {
    w->press(*this, where, event.X, event.Y);
  }
  return true;
}

bool Panel::pointerUp(const native::Event& event) {
  if (held == nullptr) return false;
  widget* was = held;
  release();
  was->released(*this, event.X, event.Y);
  return true;
}

bool Panel::move(const native::Event& event) {
  if (held == nullptr) return false;
  if (event.X == lastX && event.Y == lastY) return true;
  const double fine = (event.Mods & native::ModShift) != 0 ? fineDrag : 1;
  // Upward movement is positive: from y 100 to y 90 gives 10, or 10 / fineDrag with Shift held.
  const double dy = (lastY - event.Y) / fine;
  lastX = event.X;
  lastY = event.Y;
  held->drag(*this, event.X, event.Y, dy);
  return true;
}

bool Panel::wheel(const native::Event& event) {
  const auto [w, where] = at(event.X, event.Y);
  if (w == nullptr) return false;
  const bool shift = (event.Mods & native::ModShift) != 0;
  double notches = event.WheelY;
  // Some systems turn Shift and the wheel into sideways scrolling, so the horizontal distance
  // stands in, with its sign turned.
  if (notches == 0 && shift) notches = -event.WheelX;
  // A host may hand over any float: a non-finite distance means nothing, and a huge one is
  // cut to more notches than any control has stops, so the step count stays a small integer
  // and the accumulator a finite fraction.
  if (!std::isfinite(notches)) return false;
  notches = std::clamp(notches, -maxWheelNotches, maxWheelNotches);
  if (held != nullptr || entry || list || notches == 0) return true;
  base& b = w->data();
  const int64_t stepped = b.stops > 0 ? b.stops : b.steps;
  if (stepped > 0) {
    // Controls with stops or steps move by whole notches and keep the remainder. Three events of
    // 0.4 add up to 0.4, 0.8 and 1.2: the first two turn nothing, the third turns one notch and
    // leaves 0.2.
    b.wheel += notches;
    const double whole = std::trunc(b.wheel);
    b.wheel -= whole;
    notches = whole;
  } else if (shift) {
    notches /= 10;
  }
  if (notches == 0) return true;
  return w->turn(*this, notches);
}

}  // namespace corvan::panelkit
