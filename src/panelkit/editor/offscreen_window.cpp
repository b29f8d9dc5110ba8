// The off-screen window and its opener: a size, no input, frames handed to the host.
#include "panelkit/editor/offscreen_window.h"

#include "native/errors.h"

namespace corvan::panelkit {
namespace {

const Error errInvalidSize = Error::New("panelkit: invalid off-screen window size");
const Error errShortFrame = Error::New("panelkit: the frame is smaller than its bounds");

// The window holds no pixels and owns nothing but its size and a closed flag. The target is
// borrowed, so it has to stay valid for as long as frames are presented. After close() the window
// reports itself not alive, refuses capture and fails every present, while size() still answers.
class offscreenWindow final : public native::Backend {
 public:
  offscreenWindow(const plugin::OffscreenTarget* presentTo, native::Size initial)
      : target(presentTo), current(initial) {}

  bool alive() override { return !closed; }
  double backingScale() override { return 1; }
  // Nothing else competes for a pointer that does not exist.
  bool capture() override { return !closed; }
  void close() override { closed = true; }
  void focus() override {}
  Result<std::unique_ptr<native::Window>> openPopup(native::Window*,
                                                    const native::PopupOptions&) override {
    return {nullptr, native::ErrUnsupported};
  }
  Error present(const native::RGBA& image) override {
    if (closed) return native::ErrClosed;
    const int32_t width = image.Rect.Dx();
    const int32_t height = image.Rect.Dy();
    // The last row needs only its pixels, not a full stride. A 10 by 2 image with stride 48 passes
    // with 48 + 40 = 88 bytes. Width and height are tested first, so height - 1 cannot go negative
    // before its cast to size_t.
    if (width <= 0 || height <= 0 || image.Stride < width * 4 ||
        image.Pix.size() < static_cast<size_t>(image.Stride) * static_cast<size_t>(height - 1) +
                               static_cast<size_t>(width) * 4) {
      return errShortFrame;
    }
    target->Present(target->Context, image.Pix.data(), width, height, image.Stride);
    return {};
  }
  int pump(int) override { return 0; }
  void releaseCapture() override {}
  void requestClipboardText() override {}
  Error resize(native::Size size) override {
    // Only the number reported by size() changes; a presented frame takes its dimensions from the
    // image itself.
    current = size;
    return {};
  }
  Error setClipboardText(std::string_view) override { return native::ErrUnsupported; }
  native::Size size() override { return current; }
  void detach() override {}

 private:
  const plugin::OffscreenTarget* target;
  native::Size current;
  bool closed = false;
};

}  // namespace

bool validOffscreenTarget(const plugin::OffscreenTarget* target) {
  // The order matters: null is ruled out before any field is read, and the version is matched
  // before Present is looked at.
  return target != nullptr && target->Version == plugin::OffscreenTargetVersion &&
         target->Present != nullptr;
}

Result<std::unique_ptr<native::Window>> offscreenOpener::Open(
    const plugin::EditorPlatform& platform, uintptr_t parent, const native::Options& options) {
  const plugin::OffscreenTarget* target = armed;
  // The target is used up before any return below, so an Open that fails on the size still leaves
  // the next one going to the native opener.
  armed = nullptr;
  if (target == nullptr) return editorkit::NativeWindows()->Open(platform, parent, options);
  if (options.Size.Width <= 0 || options.Size.Height <= 0) return {nullptr, errInvalidSize};
  auto window = std::make_unique<native::Window>(options.Handler, nullptr);
  window->setBackend(std::make_shared<offscreenWindow>(target, options.Size));
  return {std::move(window), {}};
}

}  // namespace corvan::panelkit
