// Keys: focus order, value keys on the focused control, the space bar and key equivalents.
// Keys for an open text entry or list are handed on to them.
#include <algorithm>

#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

using namespace native;

// Decides what a key press does, in a fixed order: a drag refuses it, an open list takes it, an
// open entry takes all but the Tab keys, and then the focused control gets it. Tab applies an open
// entry before the focus moves on. A false result leaves the key to the caller.
bool Panel::key(const native::Event& event) {
  if (held != nullptr) return false;
  if (list) {
    listKey(event);
    return true;
  }
  if (entry && event.Key != KeyTab && event.Key != KeyBackTab) {
    typed(event);
    return true;
  }
  if ((event.Mods & (ModControl | ModAlt | ModMeta)) != 0) return false;
  const bool shift = (event.Mods & ModShift) != 0;
  if (event.Key == KeyTab || event.Key == KeyBackTab) {
    const uint64_t started = attachment;
    if (!apply() || !stillAttached(started)) return true;
    nextFocus(event.Key == KeyBackTab || shift);
    return true;
  }

  if (focus == nullptr || !focus->data().enabled()) return false;
  widget& w = *focus;
  const base& b = w.data();
  const int64_t s = b.stops > 0 ? b.stops : b.steps;
  const double fine = shift && s == 0 ? 10 : 1;
  // A page is a tenth of the steps but at least one: 50 steps give 5, 5 steps give 1. A control
  // without steps turns 10 notches.
  const double page = s == 0 ? 10 : static_cast<double>(std::max<int64_t>(1, s / 10));
  switch (event.Key) {
    case KeyUp:
    case KeyLeft:
    case KeyDown:
    case KeyRight:
      return w.turn(*this, w.arrowNotches(event.Key, fine));
    case KeyHome:
    case KeyEnd:
      return w.toEnd(*this, event.Key == KeyHome);
    case KeyPageUp:
      return w.turn(*this, page);
    case KeyPageDown:
      return w.turn(*this, -page);
    case KeyEnter:
      w.enter(*this);
      return true;
    case KeySpace:
      return tabbed && w.space(*this);
    default:
      // A space typed under another key code would otherwise reach the host as a transport key.
      return event.Rune == ' ' && tabbed && !w.field();
  }
}

void Panel::nextFocus(bool back) {
  const auto count = static_cast<int64_t>(widgets.size());
  if (count == 0) return;
  // With no focus, these starts make the first candidate the first widget going forward (-1 + 1 =
  // 0) and the last going back (0 - 1 wraps to count - 1).
  int64_t start = back ? 0 : -1;
  for (int64_t i = 0; i < count; ++i) {
    if (widgets[static_cast<size_t>(i)].get() == focus) start = i;
  }
  for (int64_t k = 1; k <= count; ++k) {
    // The remainder can be negative in C++, so count is added before the second one: with 5
    // widgets, -1 becomes 4.
    const int64_t index = ((start + (back ? -k : k)) % count + count) % count;
    widget* candidate = widgets[static_cast<size_t>(index)].get();
    if (candidate->data().enabled()) {
      focus = candidate;
      tabbed = true;
      invalidate();
      return;
    }
  }
}

bool Panel::keyEquivalent(const native::Event& event) {
  if (!entry || held != nullptr || list) return false;
  // Meta must be the only modifier, Caps Lock aside; Meta with Shift is left to the caller.
  if ((event.Mods & ~ModCapsLock) != ModMeta) return false;
  char32_t letter = static_cast<char32_t>(event.Rune);
  if (letter >= 'A' && letter <= 'Z') letter = letter - 'A' + 'a';
  return clipboardKey(letter);
}

}  // namespace corvan::panelkit
