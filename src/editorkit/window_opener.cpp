// The production window opener: the native X11 child window.
#include "editorkit/window_opener.h"

namespace corvan::editorkit {
namespace {

// Opens windows by passing each request straight to native::Open, and shares one opener among all
// callers.
class nativeWindowOpener final : public WindowOpener {
 public:
  Result<std::unique_ptr<native::Window>> Open(const plugin::EditorPlatform& platform,
                                               uintptr_t parent,
                                               const native::Options& options) override {
    return native::Open(platform, parent, options);
  }
};

}  // namespace

std::shared_ptr<WindowOpener> NativeWindows() {
  // Built once, on the first call, even when threads race; every caller gets a pointer to this
  // same object.
  static const std::shared_ptr<WindowOpener> opener = std::make_shared<nativeWindowOpener>();
  return opener;
}

}  // namespace corvan::editorkit
