// A test-only Window for the panel over a real native window: pointer capture, focus and the
// clipboard go to the native window, and the drop-down list opens in a native pop-up whose
// events are scaled to list units and handed to the panel. The product's editor adapter does
// the same job for the editor kit.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "native/window.h"
#include "panelkit/panel/panel.h"

namespace corvan::panelkit::testing {

class NativePanelWindow final : public Window {
 public:
  NativePanelWindow(Panel& shown, native::Window& owner, double scale)
      : panel(shown), window(owner), pixelsPerUnit(scale) {}
  ~NativePanelWindow() override { CloseList(); }

  void Invalidate() override { ++invalidated; }
  bool Capture() override { return !window.Closed() && window.Capture(); }
  void ReleaseCapture() override {
    if (!window.Closed()) window.ReleaseCapture();
  }
  void Focus() override {
    if (!window.Closed()) window.Focus();
  }
  void SetClipboardText(std::string_view text) override {
    if (!window.Closed()) lastError = window.SetClipboardText(text);
  }
  void RequestClipboardText() override {
    if (!window.Closed()) window.RequestClipboardText();
  }
  bool OpenList(double x, double y, double width, double height) override;
  void InvalidateList() override;
  void CloseList() override;

  native::Window* Popup() const { return popup.get(); }

  int invalidated = 0;
  Error lastError;

 private:
  Panel& panel;
  native::Window& window;
  double pixelsPerUnit;
  std::unique_ptr<native::Window> popup;
  std::vector<uint8_t> frame;
};

}  // namespace corvan::panelkit::testing
