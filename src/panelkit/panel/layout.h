// What a product hands the panel toolkit: the Layout of one panel, the Window the panel works
// through, and the optional skin and input handler a layout may bring.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "native/event.h"
#include "panelkit/controls/description.h"
#include "renderer/context.h"

namespace corvan::panelkit {

// The editor window as the panel needs it. Every call comes on the UI thread; while no native
// window is open, each does nothing or answers false.
class Window {
 public:
  virtual ~Window() = default;
  // Asks for a repaint on the next tick.
  virtual void Invalidate() = 0;
  virtual bool Capture() = 0;
  virtual void ReleaseCapture() = 0;
  // Takes the keyboard focus.
  virtual void Focus() = 0;
  virtual void SetClipboardText(std::string_view text) = 0;
  // The text arrives later as an EventClipboard.
  virtual void RequestClipboardText() = 0;
  // Opens the drop-down list's pop-up at (x, y) with that size, logical units relative to the
  // editor window; false when it could not.
  virtual bool OpenList(double x, double y, double width, double height) = 0;
  virtual void InvalidateList() = 0;
  virtual void CloseList() = 0;
};

// What a skin is given per control.
struct State {
  uint32_t ID = 0;
  double Value = 0;
  std::string Text;
  bool Focused = false;
  bool Disabled = false;
  bool Typing = false;
  bool Pressed = false;
};

// Paints the whole background itself instead of the standard drawing.
class Skin {
 public:
  virtual ~Skin() = default;
  virtual void Paint(const renderer::Image& image, double scale,
                     const std::vector<State>& states) = 0;
  // True when the skin wants a repaint.
  virtual bool Tick() = 0;
};

// Sees events before the controls.
class Input {
 public:
  virtual ~Input() = default;
  virtual bool Event(Window& window, const native::Event& event) = 0;
  // The panel is going away: forget any gesture in progress.
  virtual void Cancel() = 0;
};

struct Layout {
  std::string Title;
  int32_t Width = 0;
  int32_t Height = 0;
  // In focus and hit-test order.
  std::vector<std::shared_ptr<const Control>> Controls;
  std::shared_ptr<panelkit::Skin> Skin;
  std::shared_ptr<panelkit::Input> Input;
  std::function<void()> OnAttach;
  std::function<void()> OnDetach;
  // A press that hits no control; true when used.
  std::function<bool(double x, double y)> BackgroundPress;
};

}  // namespace corvan::panelkit
