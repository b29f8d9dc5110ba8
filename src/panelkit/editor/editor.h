// The panel editor: a Panel made a plug-in editor. `editor` is the kit's content (size,
// paint, events, ticks, attach and detach, the keys the host forwards) and the panel's Window
// (invalidation, pointer capture, focus, clipboard and the drop-down list's pop-up).
#pragma once

#include <memory>
#include <string_view>

#include "editorkit/editorkit.h"
#include "framework/editor/editor.h"
#include "native/window.h"
#include "panelkit/panel/layout.h"
#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

// The panel of `layout` over `source`, editing through the context's parameters, wrapped into
// an editor. A layout that cannot be built is logged as one dated line and gives no editor,
// so the host gets no view.
std::unique_ptr<plugin::EditorView> NewEditor(const plugin::EditorContext& context,
                                              const Source& source, Layout layout);

// The editor of a built panel; none for no panel.
std::unique_ptr<plugin::EditorView> NewView(const plugin::EditorContext& context,
                                            std::unique_ptr<Panel> panel);

class editor final : public editorkit::Content,
                     public editorkit::Attacher,
                     public editorkit::Ticker,
                     public editorkit::HostKeys,
                     public Window {
 public:
  // `context` is kept: the panel edits through its parameters.
  editor(const plugin::EditorContext& context, std::unique_ptr<Panel> panel);
  ~editor() override;

  // The kit's content.
  bool Event(editorkit::Kit& kit, const native::Event& event) override;
  plugin::EditorSize LogicalSize() override;
  void Paint(editorkit::Frame& frame) override;
  void Attached(editorkit::Kit& kit) override;
  void Detached(editorkit::Kit& kit) override;
  void Tick(editorkit::Kit& kit) override;
  bool HostKey(editorkit::Kit& kit, plugin::EditorKey key, bool down) override;

  // The panel's window.
  void Invalidate() override;
  bool Capture() override;
  void ReleaseCapture() override;
  void Focus() override;
  void SetClipboardText(std::string_view text) override;
  void RequestClipboardText() override;
  bool OpenList(double x, double y, double width, double height) override;
  void InvalidateList() override;
  void CloseList() override;

  // The native window's pixels per logical unit across; 1 without a window.
  double scale();
  // The open pop-up, for tests; null when no list is open.
  native::Window* Popup() const { return popup.get(); }

 private:
  // The kit's open window, or null.
  native::Window* window() const;

  plugin::EditorContext context;
  std::unique_ptr<Panel> panel;
  editorkit::Kit* kit = nullptr;
  std::unique_ptr<native::Window> popup;
  std::unique_ptr<native::Window> retired;  // the last pop-up closed, destroyed on a tick
  editorkit::Image frame;                   // the list's image, kept while the pop-up's size stays
  double paintedScale = 0;  // image pixels per panel unit of the last paint; 0 before any
  // The editor's own window takes key presses itself, so keys forwarded by the host are not
  // handled a second time.
  bool nativeKeys = false;
};

}  // namespace corvan::panelkit
