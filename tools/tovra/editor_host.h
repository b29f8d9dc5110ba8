// The host's side of one plug-in editor on a machine without a screen: the plug frame, which
// grants every size the editor asks for by answering with onSize as a host's window would; the
// run loop, whose timers the tool fires itself; and the off-screen target, which keeps a copy
// of the last frame the editor presented.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/editor/offscreen.h"
#include "vst3/edit_controller.h"
#include "vst3/plug_view.h"

namespace tovra::tool {

namespace vst3 = corvan::vst3;

// A presented frame: tightly packed rows of 8-bit R, G, B, A.
struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
};

class EditorHost {
 public:
  EditorHost();
  EditorHost(const EditorHost&) = delete;
  EditorHost& operator=(const EditorHost&) = delete;
  // Removes an attached view and releases it.
  ~EditorHost();

  // createView("editor"), the frame, the content scale (only asked for when it is not 1), and
  // the off-screen attachment. Empty on success, otherwise the one-line reason.
  std::string Open(vst3::IEditController* controller, double scale);
  // One round of the run loop: every registered timer fires once.
  void Tick();
  // removed, then the view's release. Empty on success.
  std::string Close();

  // The last frame presented; empty before the first.
  const Picture& frame() const { return frame_; }
  // The view's size as it reports it.
  vst3::ViewRect size() const;

 private:
  struct FrameRecord {
    const vst3::IPlugFrameVtbl* vtbl;
    EditorHost* owner;
  };
  struct LoopRecord {
    const vst3::IRunLoopVtbl* vtbl;
    EditorHost* owner;
  };
  static vst3::tresult frameQueryInterface(void* self, const char* iid, void** object);
  static vst3::tresult resizeView(void* self, vst3::IPlugView* view, vst3::ViewRect* size);
  static vst3::tresult loopQueryInterface(void* self, const char* iid, void** object);
  static vst3::tresult registerTimer(void* self, vst3::ITimerHandler* handler, uint64_t interval);
  static vst3::tresult unregisterTimer(void* self, vst3::ITimerHandler* handler);
  static void present(void* context, const uint8_t* rgba, int32_t width, int32_t height,
                      int32_t stride);
  static const vst3::IPlugFrameVtbl frameTable;
  static const vst3::IRunLoopVtbl loopTable;

  FrameRecord frameRecord_;
  LoopRecord loopRecord_;
  std::atomic<uint32_t> references_{1};  // of the frame and the loop, for the plug-in's benefit
  corvan::plugin::OffscreenTarget target_;
  vst3::IPlugView* view_ = nullptr;
  bool attached_ = false;
  std::vector<vst3::ITimerHandler*> timers_;  // registered and not yet unregistered
  Picture frame_;
};

}  // namespace tovra::tool
