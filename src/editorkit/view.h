// The editor itself (internal to the kit): the window between attach and remove, the run-loop
// tick, sizes and content scale, the event handler, and the repaint.
//
// Every step that calls out (window, host, content) may end in a Remove or a new Attach from
// inside the call; `gen` changes on both, and each step compares it afterwards and stops when
// it changed, so a callback never leaves a half-attached editor behind.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editorkit/content.h"
#include "editorkit/options.h"
#include "editorkit/param_drag.h"
#include "editorkit/window_opener.h"
#include "framework/editor/editor.h"
#include "native/window.h"

namespace corvan::editorkit {

// Most events a tick takes from the window, so that a flood cannot stall the host's run loop.
inline constexpr int eventsPerTick = 256;

class view : public plugin::EditorView,
             public plugin::ScalableEditor,
             public plugin::EditorInput,
             public plugin::NativeWindowEditor,
             public Kit {
 public:
  view(const plugin::EditorContext& context, std::shared_ptr<Content> content, Options options,
       std::shared_ptr<WindowOpener> windows);
  ~view() override;

  // EditorView
  bool SupportsPlatform(const plugin::EditorPlatform& platform) override;
  Error Attach(const plugin::EditorPlatform& platform, uintptr_t parent) override;
  plugin::EditorSize InitialSize() override { return target; }
  Error Resize(plugin::EditorSize newSize) override;
  void Remove() override;
  // ScalableEditor
  Error SetScaleFactor(float factor) override;
  // EditorInput
  void OnFocus(bool focused) override;
  bool OnKey(plugin::EditorKey key, bool down) override;
  bool OnWheel(float distance) override;
  // NativeWindowEditor
  uintptr_t NativeWindow() override { return win ? win->NativeID() : 0; }
  // Kit
  void Invalidate() override { dirty = true; }
  bool Capture() override;
  void ReleaseCapture() override;
  native::Window* Window() override { return win.get(); }
  void Track(ParamDrag* drag) override;
  void Untrack(ParamDrag* drag) override;

 protected:
  const Options& options() const { return opts; }

 private:
  bool handle(native::Window* window, native::Event event);
  void tick();
  void flush();
  void endTracked();
  // Destroys the windows that Remove closed, unless an event of one is being delivered.
  void releaseClosedWindows();

  plugin::EditorContext ctx;
  std::shared_ptr<Content> content;
  // The content's optional extras, looked up once.
  Attacher* attacher;
  Ticker* ticker;
  HostKeys* hostKeys;
  Options opts;
  std::shared_ptr<WindowOpener> windows;
  std::unique_ptr<native::Window> win;
  plugin::StopTimerFunction stop;
  plugin::StopTimerFunction stopWatch;  // the host's watch of the window's descriptor, if any
  uint64_t gen = 0;
  bool dirty = false;
  double scale = 1;
  plugin::EditorSize size;    // what the host gave, in host pixels
  plugin::EditorSize target;  // what the editor wants
  Image frame;
  std::vector<ParamDrag*> tracked;
  struct {
    double X = 0;
    double Y = 0;
  } pointer;  // the last pointer position in window pixels
  // Windows closed by Remove. One may be delivering the very event whose handler removed the
  // editor, so it is destroyed only once no delivery is under way (`delivering` is 0).
  std::vector<std::unique_ptr<native::Window>> closedWindows;
  int delivering = 0;
};

// The editor with a size constraint, so that the bridge sees a ResizableEditor only then.
class resizableView final : public view, public plugin::ResizableEditor {
 public:
  using view::view;
  plugin::EditorSize ConstrainSize(plugin::EditorSize proposed) override;
};

}  // namespace corvan::editorkit
