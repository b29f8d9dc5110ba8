// Handlers of IPlugView and its timers, found by view id or timer id in the handle registry.
// Views are made by the editor view bridge, which is not built yet: no view id names an entry,
// so every lookup is the failure the guard reports, and each handler gives the answer of an
// absent view (1, or nothing). Argument checks that come before the lookup are already final.
#include <cmath>

#include "bridge/guard.h"
#include "bridge/handle_registry.h"
#include "bridge/handlers.h"

using corvan::bridge::HandleID;
using corvan::bridge::HandleKind;
using corvan::bridge::lookUpHandle;
using corvan::bridge::recoverPanic;
using corvan::bridge::recoverPanicResult;
namespace vst3 = corvan::vst3;

namespace {

vst3::tresult withView(const char* operation, HandleID view) {
  return recoverPanicResult(operation, [&] {
    lookUpHandle(view, HandleKind::View);
    return vst3::kResultFalse;
  });
}

}  // namespace

void BridgePlugViewDestroy(HandleID view) noexcept {
  recoverPanic("BridgePlugViewDestroy", [&] {
    lookUpHandle(view, HandleKind::View);
    corvan::bridge::deleteHandle(view);
  });
}

vst3::tresult BridgePlugViewSupportsPlatform(HandleID view, const char* type) noexcept {
  if (type == nullptr) return vst3::kResultFalse;
  return withView("BridgePlugViewSupportsPlatform", view);
}

vst3::tresult BridgePlugViewAttach(HandleID view, uintptr_t parent, const char* type) noexcept {
  if (parent == 0 || type == nullptr) return vst3::kInvalidArgument;
  return withView("BridgePlugViewAttach", view);
}

vst3::tresult BridgePlugViewRemove(HandleID view) noexcept {
  return withView("BridgePlugViewRemove", view);
}

vst3::tresult BridgePlugViewGetSize(HandleID view, vst3::ViewRect* rect) noexcept {
  if (rect == nullptr) return vst3::kInvalidArgument;
  return withView("BridgePlugViewGetSize", view);
}

vst3::tresult BridgePlugViewResize(HandleID view, vst3::ViewRect* rect) noexcept {
  if (rect == nullptr) return vst3::kInvalidArgument;
  int64_t width = int64_t{rect->right} - rect->left;
  int64_t height = int64_t{rect->bottom} - rect->top;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) {
    return vst3::kInvalidArgument;
  }
  return withView("BridgePlugViewResize", view);
}

vst3::tresult BridgePlugViewCanResize(HandleID view) noexcept {
  return withView("BridgePlugViewCanResize", view);
}

vst3::tresult BridgePlugViewConstrainSize(HandleID view, vst3::ViewRect* rect) noexcept {
  if (rect == nullptr) return vst3::kInvalidArgument;
  int64_t width = int64_t{rect->right} - rect->left;
  int64_t height = int64_t{rect->bottom} - rect->top;
  if (width < INT32_MIN || width > INT32_MAX || height < INT32_MIN || height > INT32_MAX) {
    return vst3::kInvalidArgument;
  }
  return withView("BridgePlugViewConstrainSize", view);
}

void BridgePlugViewTimerTick(HandleID timer) noexcept {
  recoverPanic("BridgePlugViewTimerTick", [&] { lookUpHandle(timer, HandleKind::Timer); });
}

vst3::tresult BridgePlugViewWheel(HandleID view, float) noexcept {
  return withView("BridgePlugViewWheel", view);
}

vst3::tresult BridgePlugViewKey(HandleID view, int16_t, int16_t, int16_t, uint8_t) noexcept {
  return withView("BridgePlugViewKey", view);
}

vst3::tresult BridgePlugViewFocus(HandleID view, uint8_t) noexcept {
  return withView("BridgePlugViewFocus", view);
}

vst3::tresult BridgePlugViewScale(HandleID view, float factor) noexcept {
  if (!(factor > 0.0f) || std::isinf(factor)) return vst3::kInvalidArgument;
  return withView("BridgePlugViewScale", view);
}
