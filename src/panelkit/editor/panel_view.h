// The editor view a panel gets: the kit's view, which attaches into the host's X11 window, and
// which also attaches under the off-screen platform, where it paints and presents to the
// host's target without any window system.
#pragma once

#include <memory>

#include "framework/editor/editor.h"
#include "panelkit/editor/offscreen_window.h"

namespace corvan::panelkit {

class panelView final : public plugin::EditorView,
                        public plugin::ScalableEditor,
                        public plugin::EditorInput,
                        public plugin::NativeWindowEditor {
 public:
  // `kit` is the kit's view made with `windows` as its window opener; it is always scalable
  // and takes input.
  panelView(std::unique_ptr<plugin::EditorView> kit, std::shared_ptr<offscreenOpener> windows);

  bool SupportsPlatform(const plugin::EditorPlatform& platform) override;
  // Under the off-screen platform `parent` is the address of the host's OffscreenTarget.
  Error Attach(const plugin::EditorPlatform& platform, uintptr_t parent) override;
  plugin::EditorSize InitialSize() override { return kit->InitialSize(); }
  Error Resize(plugin::EditorSize size) override { return kit->Resize(size); }
  void Remove() override { kit->Remove(); }

  Error SetScaleFactor(float factor) override { return scalable->SetScaleFactor(factor); }
  void OnFocus(bool focused) override { input->OnFocus(focused); }
  bool OnKey(plugin::EditorKey key, bool down) override { return input->OnKey(key, down); }
  bool OnWheel(float distance) override { return input->OnWheel(distance); }
  uintptr_t NativeWindow() override { return native ? native->NativeWindow() : 0; }

 private:
  std::unique_ptr<plugin::EditorView> kit;
  plugin::ScalableEditor* scalable;
  plugin::EditorInput* input;
  plugin::NativeWindowEditor* native;
  std::shared_ptr<offscreenOpener> windows;
};

}  // namespace corvan::panelkit
