// Opening, painting and closing the list's native pop-up.
#include "panelkit/x11/native_panel_window.h"

#include <cmath>

#include "renderer/context.h"

namespace corvan::panelkit::testing {

bool NativePanelWindow::OpenList(double x, double y, double width, double height) {
  CloseList();
  if (window.Closed()) return false;
  native::PopupOptions options;
  // The position rounds to the nearest pixel and the size rounds up, so no part of the list is cut
  // off. At scale 2, a width of 100.3 becomes 201 pixels.
  options.At = {static_cast<int32_t>(std::round(x * pixelsPerUnit)),
                static_cast<int32_t>(std::round(y * pixelsPerUnit))};
  options.Size = {static_cast<int32_t>(std::ceil(width * pixelsPerUnit)),
                  static_cast<int32_t>(std::ceil(height * pixelsPerUnit))};
  options.Title = panel.Layout().Title;
  options.Handler = [this](native::Window* from, const native::Event& event) {
    // Refuses events while popup is unset, during opening and once CloseList has moved it out.
    if (from == nullptr || from != popup.get()) return false;
    native::Event scaled = event;
    scaled.X /= pixelsPerUnit;
    scaled.Y /= pixelsPerUnit;
    return panel.ListEvent(scaled);
  };
  auto [opened, err] = window.OpenPopup(options);
  if (err) {
    lastError = err;
    return false;
  }
  popup = std::move(opened);
  // Paints the first frame; popup must already be set, or this returns without drawing.
  InvalidateList();
  return true;
}

void NativePanelWindow::InvalidateList() {
  if (!popup || popup->Closed() || !panel.List()) return;
  const native::Point size = popup->BackingSize();
  if (size.X <= 0 || size.Y <= 0) return;
  frame.assign(static_cast<size_t>(size.X) * static_cast<size_t>(size.Y) * 4, 0);
  // The scale comes from the real pixel width, so the rounded-up window is filled: 201 / 100.3 is
  // about 2.004.
  panel.PaintList(renderer::NewImage(frame, size.X, size.Y, size.X * 4),
                  size.X / panel.List()->width);
  native::RGBA view;
  view.Pix = frame;
  view.Stride = size.X * 4;
  view.Rect = {{0, 0}, {size.X, size.Y}};
  lastError = popup->Present(view);
}

void NativePanelWindow::CloseList() {
  if (!popup) return;
  // Emptying popup before closing makes a nested CloseList return at once.
  const std::unique_ptr<native::Window> closing = std::move(popup);
  if (!closing->Closed()) closing->Close();
}

}  // namespace corvan::panelkit::testing
