// The editor's input: the window's event handler with its pixel-to-logical conversion, the
// host's focus, key and wheel calls, and the run-loop tick that pumps the window.
#include "editorkit/view.h"

namespace corvan::editorkit {
namespace {

bool isPointerEvent(native::EventKind kind) {
  switch (kind) {
    case native::EventPointerDown:
    case native::EventPointerUp:
    case native::EventPointerMove:
    case native::EventPointerEnter:
    case native::EventPointerLeave:
    case native::EventWheel:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool view::handle(native::Window* window, native::Event event) {
  if (window == nullptr || window != win.get()) return false;
  ++delivering;
  struct Delivered {
    int& count;
    ~Delivered() { --count; }
  } delivered{delivering};

  if (isPointerEvent(event.Kind)) pointer = {event.X, event.Y};
  if (size.Width > 0 && size.Height > 0) {
    const plugin::EditorSize logical = content->LogicalSize();
    event.X = event.X * logical.Width / size.Width;
    event.Y = event.Y * logical.Height / size.Height;
  }

  const uint64_t g = gen;
  if (event.Kind == native::EventFocusOut || event.Kind == native::EventCaptureLost) {
    // The host hears the end of an edit before the content learns why it ended.
    endTracked();
    if (gen != g) return false;
  }
  if (event.Kind == native::EventDestroyed) {
    content->Event(*this, event);
    if (gen == g) Remove();
    return true;
  }
  if (event.Kind == native::EventBackingChanged || event.Kind == native::EventResized) {
    dirty = true;
  }
  const bool used = content->Event(*this, event);
  if (gen == g) flush();
  return used;
}

void view::OnFocus(bool focused) {
  if (!win) return;
  native::Event event;
  event.Kind = focused ? native::EventFocusIn : native::EventFocusOut;
  handle(win.get(), event);
  releaseClosedWindows();
}

bool view::OnKey(plugin::EditorKey key, bool down) {
  if (!win || hostKeys == nullptr) return false;
  const bool handled = hostKeys->HostKey(*this, key, down);
  flush();
  releaseClosedWindows();
  return handled;
}

bool view::OnWheel(float distance) {
  if (!win) return false;
  native::Event event;
  event.Kind = native::EventWheel;
  event.X = pointer.X;
  event.Y = pointer.Y;
  event.Clicks = 1;  // as every wheel event of the native window
  event.WheelY = distance;
  const bool used = handle(win.get(), event);
  releaseClosedWindows();
  return used;
}

void view::tick() {
  if (!win) return;
  const uint64_t g = gen;
  win->Pump(eventsPerTick);
  releaseClosedWindows();
  if (gen != g) return;
  if (ticker != nullptr) {
    ticker->Tick(*this);
    if (gen != g) return;
  }
  flush();
}

}  // namespace corvan::editorkit
