// The seam through which the kit opens its window. The product always uses the native X11
// child window (NativeWindows); an in-memory opener (memory_window.h) lets the kit run, paint
// and present without a display server.
#pragma once

#include <cstdint>
#include <memory>

#include "errors/error.h"
#include "framework/editor/editor.h"
#include "native/window.h"

namespace corvan::editorkit {

class WindowOpener {
 public:
  virtual ~WindowOpener() = default;
  // A child window of `parent` with the options' size, title, input mask and handler.
  virtual Result<std::unique_ptr<native::Window>> Open(const plugin::EditorPlatform& platform,
                                                       uintptr_t parent,
                                                       const native::Options& options) = 0;
};

// The X11 child window of the default display.
std::shared_ptr<WindowOpener> NativeWindows();

}  // namespace corvan::editorkit
