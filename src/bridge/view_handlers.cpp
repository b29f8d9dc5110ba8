// Handlers of IPlugView and its timers, and view creation for IEditController::createView.
// Views and timers are found by id in the handle registry; an id without an entry, or with an
// entry of the other kind, is a failure the guard logs, after which a handler answers 1 (or
// nothing). Argument checks that need no view come before the lookup.
#include <cmath>
#include <memory>

#include "bridge/editor_view_bridge.h"
#include "bridge/guard.h"
#include "bridge/handle_registry.h"
#include "bridge/handlers.h"

using corvan::bridge::ComponentID;
using corvan::bridge::editorTick;
using corvan::bridge::editorViewBridge;
using corvan::bridge::HandleID;
using corvan::bridge::HandleKind;
using corvan::bridge::lookUpHandleAs;
using corvan::bridge::recoverPanic;
using corvan::bridge::recoverPanicResult;
namespace vst3 = corvan::vst3;

namespace {

// `body(editorViewBridge&)` returns a result code. The bridge is held for the whole call, so
// an editor that makes the host release its view mid-call is not destroyed under it.
template <typename Body>
vst3::tresult withView(const char* operation, HandleID view, Body&& body) {
  return recoverPanicResult(operation, [&] {
    std::shared_ptr<editorViewBridge> bridge =
        lookUpHandleAs<editorViewBridge>(view, HandleKind::View);
    return body(*bridge);
  });
}

}  // namespace

HandleID BridgeEditControllerCreateView(ComponentID id, void* native, uint8_t* scalable) noexcept {
  return recoverPanic<HandleID>("BridgeEditControllerCreateView", 0, [&]() -> HandleID {
    std::shared_ptr<corvan::bridge::componentWrapper> wrapper = corvan::bridge::getComponent(id);
    if (!wrapper) return 0;
    if (scalable == nullptr) corvan::bridge::failNullArgument("scalable");
    return editorViewBridge::create(wrapper, native, scalable);
  });
}

void BridgePlugViewDestroy(HandleID view) noexcept {
  recoverPanic("BridgePlugViewDestroy", [&] {
    std::shared_ptr<editorViewBridge> bridge =
        lookUpHandleAs<editorViewBridge>(view, HandleKind::View);
    // The id is forgotten even when the editor fails while being removed: the host-side view
    // is gone either way, and the bridge's destruction stops what is left of its timers.
    struct ForgetView {
      HandleID id;
      ~ForgetView() { corvan::bridge::deleteHandle(id); }
    } forget{view};
    bridge->destroy();
  });
}

vst3::tresult BridgePlugViewSupportsPlatform(HandleID view, const char* type) noexcept {
  if (type == nullptr) return vst3::kResultFalse;
  return withView("BridgePlugViewSupportsPlatform", view,
                  [&](editorViewBridge& bridge) { return bridge.supportsPlatform(type); });
}

vst3::tresult BridgePlugViewAttach(HandleID view, uintptr_t parent, const char* type) noexcept {
  if (parent == 0 || type == nullptr) return vst3::kInvalidArgument;
  return withView("BridgePlugViewAttach", view,
                  [&](editorViewBridge& bridge) { return bridge.attach(parent, type); });
}

vst3::tresult BridgePlugViewRemove(HandleID view) noexcept {
  return withView("BridgePlugViewRemove", view,
                  [](editorViewBridge& bridge) { return bridge.remove(); });
}

vst3::tresult BridgePlugViewGetSize(HandleID view, vst3::ViewRect* rect) noexcept {
  if (rect == nullptr) return vst3::kInvalidArgument;
  return withView("BridgePlugViewGetSize", view,
                  [&](editorViewBridge& bridge) { return bridge.getSize(rect); });
}

vst3::tresult BridgePlugViewResize(HandleID view, vst3::ViewRect* rect) noexcept {
  corvan::plugin::EditorSize size;
  if (rect == nullptr || !corvan::bridge::editorSize(*rect, &size) || size.Width <= 0 ||
      size.Height <= 0) {
    return vst3::kInvalidArgument;
  }
  return withView("BridgePlugViewResize", view,
                  [&](editorViewBridge& bridge) { return bridge.resize(*rect, size); });
}

vst3::tresult BridgePlugViewCanResize(HandleID view) noexcept {
  return withView("BridgePlugViewCanResize", view,
                  [](editorViewBridge& bridge) { return bridge.canResize(); });
}

vst3::tresult BridgePlugViewConstrainSize(HandleID view, vst3::ViewRect* rect) noexcept {
  // Sizes of 0 or less are the editor's to correct.
  corvan::plugin::EditorSize size;
  if (rect == nullptr || !corvan::bridge::editorSize(*rect, &size)) return vst3::kInvalidArgument;
  return withView("BridgePlugViewConstrainSize", view,
                  [&](editorViewBridge& bridge) { return bridge.constrainSize(rect, size); });
}

// [run-loop thread] The tick's owner is held for the call: a tick may make the host release
// the view, and the editor running the tick must outlive it.
void BridgePlugViewTimerTick(HandleID timer) noexcept {
  recoverPanic("BridgePlugViewTimerTick", [&] {
    std::shared_ptr<editorTick> entry = lookUpHandleAs<editorTick>(timer, HandleKind::Timer);
    std::shared_ptr<void> owner = entry->owner.lock();
    if (!owner) return;
    entry->tick();
  });
}

vst3::tresult BridgePlugViewWheel(HandleID view, float distance) noexcept {
  return withView("BridgePlugViewWheel", view,
                  [&](editorViewBridge& bridge) { return bridge.wheel(distance); });
}

vst3::tresult BridgePlugViewKey(HandleID view, int16_t character, int16_t keyCode,
                                int16_t modifiers, uint8_t down) noexcept {
  corvan::plugin::EditorKey key{static_cast<uint16_t>(character), keyCode, modifiers};
  return withView("BridgePlugViewKey", view,
                  [&](editorViewBridge& bridge) { return bridge.key(key, down != 0); });
}

vst3::tresult BridgePlugViewFocus(HandleID view, uint8_t focused) noexcept {
  return withView("BridgePlugViewFocus", view,
                  [&](editorViewBridge& bridge) { return bridge.focus(focused != 0); });
}

vst3::tresult BridgePlugViewScale(HandleID view, float factor) noexcept {
  if (!(factor > 0.0f) || std::isinf(factor)) return vst3::kInvalidArgument;
  return withView("BridgePlugViewScale", view,
                  [&](editorViewBridge& bridge) { return bridge.scale(factor); });
}
