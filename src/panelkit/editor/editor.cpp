// The panel editor: construction from a built panel, painting, events, ticks and windows.
#include "panelkit/editor/editor.h"

#include <algorithm>
#include <cmath>

#include "errors/format.h"
#include "panelkit/canvas/theme.h"
#include "panelkit/editor/host_keys.h"
#include "panelkit/editor/log.h"
#include "panelkit/editor/panel_view.h"
#include "renderer/context.h"

namespace corvan::panelkit {
namespace {

renderer::Image imageOf(editorkit::Image& image) {
  return renderer::NewImage(image.Pix, image.Width, image.Height, image.Stride);
}

}  // namespace

std::unique_ptr<plugin::EditorView> NewEditor(const plugin::EditorContext& context,
                                              const Source& source, Layout layout) {
  auto [panel, err] = Panel::New(context.Parameters(), source, std::move(layout));
  if (err) {
    logLine(err.Text());
    return nullptr;
  }
  return NewView(context, std::move(panel));
}

std::unique_ptr<plugin::EditorView> NewView(const plugin::EditorContext& context,
                                            std::unique_ptr<Panel> panel) {
  if (!panel) return nullptr;
  editorkit::Options options;
  options.Title = panel->Layout().Title;
  options.Input = native::InputKeyboard | native::InputKeyEquivalents;
  options.Scalable = true;
  options.BackingResolution = true;
  options.Background =
      uint32_t{colorBackground.R} << 16 | uint32_t{colorBackground.G} << 8 | colorBackground.B;
  auto windows = std::make_shared<offscreenOpener>();
  auto content = std::make_shared<editor>(context, std::move(panel));
  return std::make_unique<panelView>(editorkit::New(context, content, options, windows), windows);
}

editor::editor(const plugin::EditorContext& editorContext, std::unique_ptr<Panel> built)
    : context(editorContext), panel(std::move(built)) {}

editor::~editor() { CloseList(); }

plugin::EditorSize editor::LogicalSize() { return {panel->Layout().Width, panel->Layout().Height}; }

void editor::Attached(editorkit::Kit& attachedKit) {
  kit = &attachedKit;
  paintedScale = 0;
  nativeKeys = false;
  kit->Track(&panel->Drag());
  panel->Attach(*this);
}

void editor::Detached(editorkit::Kit&) { panel->Detach(); }

void editor::Paint(editorkit::Frame& painted) {
  renderer::Image image = imageOf(*painted.RGBA);
  paintedScale = std::min(painted.ScaleX, painted.ScaleY);
  panel->Paint(image, paintedScale);
}

void editor::Tick(editorkit::Kit&) {
  // Ticks come from the kit's timer, never from inside an event of the pop-up.
  retired.reset();
  panel->Tick();
}

bool editor::Event(editorkit::Kit&, const native::Event& event) {
  switch (event.Kind) {
    case native::EventKeyDown:
      nativeKeys = true;
      return panel->Event(event);
    case native::EventFocusOut:
      nativeKeys = false;
      return panel->Event(event);
    case native::EventKeyEquivalent: {
      const bool used = panel->Event(event);
      if (used) nativeKeys = true;
      return used;
    }
    default:
      return panel->Event(event);
  }
}

bool editor::HostKey(editorkit::Kit&, plugin::EditorKey key, bool down) {
  if (nativeKeys) return false;
  // Only an input handler of the layout cares about releases; the controls act on presses.
  if (!down && !panel->Layout().Input) return false;
  native::Event event = hostEvent(key);
  if (!down) event.Kind = native::EventKeyUp;
  return panel->Event(event);
}

native::Window* editor::window() const {
  if (kit == nullptr) return nullptr;
  native::Window* open = kit->Window();
  return open != nullptr && !open->Closed() ? open : nullptr;
}

void editor::Invalidate() {
  if (window() != nullptr) kit->Invalidate();
}

bool editor::Capture() {
  native::Window* open = window();
  return open != nullptr && open->Capture();
}

void editor::ReleaseCapture() {
  if (native::Window* open = window()) open->ReleaseCapture();
}

void editor::Focus() {
  if (native::Window* open = window()) open->Focus();
}

// A window the server has closed under the kit still answers, with the error that says so.
void editor::SetClipboardText(std::string_view text) {
  native::Window* open = kit != nullptr ? kit->Window() : nullptr;
  if (open == nullptr) return;
  if (Error err = open->SetClipboardText(text)) logLine(Sprintf("panelkit: copy: %v", err));
}

void editor::RequestClipboardText() {
  if (native::Window* open = window()) open->RequestClipboardText();
}

double editor::scale() {
  native::Window* open = window();
  if (open == nullptr) return 1;
  // The scale the panel is shown at, in window pixels: a window the host made larger than the
  // panel leaves the panel, and so the list's place under its box, as they were.
  if (paintedScale > 0) {
    const double backing = open->BackingScale();
    return paintedScale / (backing > 0 ? backing : 1);
  }
  const int32_t width = panel->Layout().Width;
  return static_cast<double>(open->Size().Width) / (width > 0 ? width : 1);
}

bool editor::OpenList(double x, double y, double width, double height) {
  CloseList();
  native::Window* open = window();
  if (open == nullptr) return false;
  const double s = scale();
  native::PopupOptions options;
  // std::round rounds halves away from zero.
  options.At = {static_cast<int32_t>(std::round(x * s)), static_cast<int32_t>(std::round(y * s))};
  options.AtPointer = false;
  options.Size = {static_cast<int32_t>(std::ceil(width * s)),
                  static_cast<int32_t>(std::ceil(height * s))};
  options.Title = panel->Layout().Title;
  options.Handler = [this, s](native::Window* from, const native::Event& event) {
    if (from == nullptr || from != popup.get()) return false;
    native::Event scaled = event;
    scaled.X /= s;
    scaled.Y /= s;
    return panel->ListEvent(scaled);
  };
  auto [opened, err] = open->OpenPopup(options);
  if (err) {
    logLine(Sprintf("panelkit: open a list: %v", err));
    return false;
  }
  popup = std::move(opened);
  InvalidateList();
  return true;
}

void editor::InvalidateList() {
  if (!popup || !panel->List()) return;
  const native::Point backing = popup->BackingSize();
  if (backing.X <= 0 || backing.Y <= 0) return;
  if (frame.Width != backing.X || frame.Height != backing.Y) {
    frame = editorkit::Image::New(backing.X, backing.Y);
  }
  renderer::Image image = imageOf(frame);
  panel->PaintList(image, backing.X / panel->List()->width);
  popup->Present(frame.View());
}

void editor::CloseList() {
  if (!popup) return;
  // Forgotten first: closing may deliver events that would otherwise reach it again. The
  // handle itself lives on until the next tick, since the list is often closed from inside an
  // event of its own pop-up.
  retired = std::move(popup);
  retired->Close();
}

}  // namespace corvan::panelkit
