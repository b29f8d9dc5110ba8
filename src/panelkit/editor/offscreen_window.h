// The editor's window under the off-screen platform: no display server, nothing to show on;
// it keeps a size, takes no input, and hands every presented frame to the host's target.
// Popups cannot open, so the drop-down list stays closed there.
#pragma once

#include <cstdint>
#include <memory>

#include "editorkit/window_opener.h"
#include "framework/editor/offscreen.h"
#include "native/window.h"

namespace corvan::panelkit {

// Opens the native X11 child window, except for the one attachment armed with an off-screen
// target: that one gets an off-screen window presenting to it.
class offscreenOpener final : public editorkit::WindowOpener {
 public:
  // The next Open (and only that one) presents to `target`, which must outlive the window.
  void Arm(const plugin::OffscreenTarget* target) { armed = target; }
  void Disarm() { armed = nullptr; }

  Result<std::unique_ptr<native::Window>> Open(const plugin::EditorPlatform& platform,
                                               uintptr_t parent,
                                               const native::Options& options) override;

 private:
  const plugin::OffscreenTarget* armed = nullptr;
};

// Whether `target` is one this editor can present to.
bool validOffscreenTarget(const plugin::OffscreenTarget* target);

}  // namespace corvan::panelkit
