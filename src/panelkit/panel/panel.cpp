// Making the panel, attaching and detaching it, and reading and writing control values with
// the host's begin/perform/end edit brackets.
#include "panelkit/panel/panel.h"

#include <algorithm>

namespace corvan::panelkit {

Panel::Panel(const plugin::EditorParameterAccess& parameters, panelkit::Layout built)
    : layout(std::move(built)),
      params(&parameters),
      drag(&parameters),
      now([] { return std::chrono::steady_clock::now(); }) {}

Panel::~Panel() { closeFileDialog(); }

Result<std::unique_ptr<Panel>> Panel::New(const plugin::EditorParameterAccess& params,
                                          const Source& source, panelkit::Layout layout) {
  std::unique_ptr<Panel> panel(new Panel(params, std::move(layout)));
  for (const auto& control : panel->layout.Controls) {
    // Null entries are skipped, so a widget's index can be lower than its control's index in the
    // layout.
    if (!control) continue;
    auto [built, err] = newBase(*control, source, panel->layout.Title);
    if (err) return {nullptr, err};
    auto [w, buildErr] = control->build(std::move(built));
    if (buildErr) return {nullptr, buildErr};
    panel->widgets.push_back(std::move(w));
  }
  return {std::move(panel), {}};
}

void Panel::Attach(Window& target) {
  // Attach and Detach both count up, so a number saved before a host call reveals a detach even if
  // a new attach has set the window again.
  ++attachment;
  window = &target;
  painted.clear();
  if (layout.OnAttach) layout.OnAttach();
}

// An open entry is dropped, not applied. The window pointer is cleared last because release()
// needs it to give back the capture.
void Panel::Detach() {
  if (layout.OnDetach) layout.OnDetach();
  if (layout.Input) layout.Input->Cancel();
  closeFileDialog();
  entry.reset();
  release();
  closeList();
  focus = nullptr;
  tabbed = false;
  click.reset();
  ++attachment;
  window = nullptr;
}

double Panel::value(const widget& w) const {
  const base& b = w.data();
  double v = 0;
  if (b.common.Local) {
    v = b.common.Local->GetNormalized();
  } else {
    v = params->Normalized(b.common.ID).first;
  }
  if (b.common.Value) v = b.common.Value(v);
  return v;
}

void Panel::set(widget& w, double v) {
  base& b = w.data();
  if (b.param == nullptr) return;
  // Snapping comes before the comparison, so input that lands on the present value opens no edit
  // bracket.
  v = b.snap(v);
  if (v == value(w)) return;
  if (!b.keep(v)) {
    const uint64_t started = attachment;
    if (drag.Begin(b.common.ID, lastX, lastY)) return;
    drag.Set(v);
    drag.End();
    if (attachment != started) return;
  }
  invalidate();
}

bool Panel::hold(widget& w) {
  if (window == nullptr) return false;
  const uint64_t started = attachment;
  if (w.data().editsHost()) {
    if (drag.Begin(w.data().common.ID, lastX, lastY)) return false;
    // Beginning the edit can detach the panel or leave no active drag; an edit still open is ended
    // here because the hold is refused.
    if (!drag.Active() || !stillAttached(started)) {
      if (drag.Active()) drag.End();
      return false;
    }
  }
  held = &w;
  if (!window->Capture()) {
    // With held already set, release() undoes the whole start: it clears held, lets the widget go
    // and ends the edit.
    release();
    return false;
  }
  return true;
}

void Panel::change(double v) {
  if (held == nullptr) return;
  if (!held->data().keep(v)) drag.Set(v);
  invalidate();
}

void Panel::release() {
  widget* was = held;
  // Cleared before the calls below, so a nested release finds no widget and letGo runs once.
  held = nullptr;
  if (was != nullptr) was->letGo();
  if (drag.Active()) drag.End();
  // The window is tested after End, in case ending the edit detached the panel.
  if (was != nullptr && window != nullptr) window->ReleaseCapture();
}

void Panel::startDrag(double x, double y) {
  lastX = x;
  lastY = y;
}

void Panel::startRepeat(int direction) {
  step = direction;
  repeat = now() + repeatDelay;
}

void Panel::nudgeHeld(widget& w) {
  const base& b = w.data();
  const double v = value(w);
  const double m = b.moved(v, step);
  // A step that gets no further than the snapped current value sends nothing.
  if (m != b.snap(v)) change(m);
}

void Panel::looks(std::vector<look>& into) const {
  into.resize(widgets.size());
  for (size_t i = 0; i < widgets.size(); ++i) {
    const widget& w = *widgets[i];
    look& l = into[i];
    l.value = value(w);
    l.disabled = !w.data().enabled();
    l.focused = focus == &w;
    if (entry && entry->w == &w) {
      l.entry = entry;
    } else {
      l.entry.reset();
    }
    l.pressed = held == &w && w.pressedLook();
  }
}

void Panel::states(std::vector<State>& into) const {
  looks(current);
  into.clear();
  for (size_t i = 0; i < widgets.size(); ++i) {
    const base& b = widgets[i]->data();
    const look& l = current[i];
    into.push_back({b.common.ID, l.value, b.shown(l.value), l.focused, l.disabled,
                    l.entry.has_value(), l.pressed});
  }
}

void Panel::Tick() {
  if (window == nullptr) return;
  fileChosen();
  // The chosen file's callback may have detached the panel.
  if (window == nullptr) return;
  if (held != nullptr && held->repeatsWhileHeld() && now() >= repeat) {
    // Counted from now, not from the due time, so a late tick makes one step without catching up:
    // due at 400 ms but run at 470, the next is due at 520.
    repeat = now() + repeatPeriod;
    nudgeHeld(*held);
  }
  const bool skinWants = layout.Skin && layout.Skin->Tick();
  if (skinWants) {
    invalidate();
    return;
  }
  looks(current);
  if (current != painted) invalidate();
}

}  // namespace corvan::panelkit
