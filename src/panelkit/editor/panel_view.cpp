// panelView: the kit's view with an extra attach path for the off-screen platform.
#include "panelkit/editor/panel_view.h"

#include <string_view>

#include "errors/check.h"
#include "native/window.h"

namespace corvan::panelkit {
namespace {

const Error errInvalidTarget = Error::New("panelkit: invalid off-screen target");

// The kit attaches only where the native window can live; an off-screen attachment goes
// through it under that name, and the armed opener gives it the off-screen window instead.
constexpr std::string_view x11Platform = "X11EmbedWindowID";

}  // namespace

panelView::panelView(std::unique_ptr<plugin::EditorView> kitView,
                     std::shared_ptr<offscreenOpener> opener)
    : kit(std::move(kitView)),
      scalable(dynamic_cast<plugin::ScalableEditor*>(kit.get())),
      input(dynamic_cast<plugin::EditorInput*>(kit.get())),
      native(dynamic_cast<plugin::NativeWindowEditor*>(kit.get())),
      windows(std::move(opener)) {
  CORVAN_CHECK(scalable != nullptr && input != nullptr);
}

bool panelView::SupportsPlatform(const plugin::EditorPlatform& platform) {
  return platform == plugin::OffscreenPlatform || kit->SupportsPlatform(platform);
}

Error panelView::Attach(const plugin::EditorPlatform& platform, uintptr_t parent) {
  if (platform != plugin::OffscreenPlatform) return kit->Attach(platform, parent);
  const auto* target = reinterpret_cast<const plugin::OffscreenTarget*>(parent);
  if (!validOffscreenTarget(target)) return errInvalidTarget;
  windows->Arm(target);
  Error err = kit->Attach(plugin::EditorPlatform(x11Platform), parent);
  // An attachment refused before its window opened must not leave the next one off-screen.
  windows->Disarm();
  return err;
}

}  // namespace corvan::panelkit
