// The host notifications of an instance, through the host's component handler.
#include <mutex>
#include <shared_mutex>

#include "bridge/instance_registry.h"
#include "framework/stream/error_codes.h"
#include "tables/host_api.h"

namespace corvan::bridge {

void componentWrapper::setComponentHandler(void* handler) {
  funknown_addRef(handler);
  void* previous = nullptr;
  {
    std::unique_lock lock(handlerMu);
    previous = componentHandler;
    componentHandler = handler;
  }
  funknown_release(previous);  // outside the lock: the host may call back into us
}

void* componentWrapper::retainComponentHandler() {
  std::shared_lock lock(handlerMu);
  funknown_addRef(componentHandler);
  return componentHandler;
}

namespace {

// Calls `notify` with a counted reference, so a concurrent replacement or final release
// cannot free the handler during the host call.
template <typename Notify>
void withHandler(componentWrapper& wrapper, Notify&& notify) {
  void* handler = wrapper.retainComponentHandler();
  if (handler == nullptr) return;
  notify(handler);
  funknown_release(handler);
}

}  // namespace

void componentWrapper::notifyParamBeginEdit(uint32_t parameterID) {
  withHandler(*this, [&](void* handler) { componentHandler_beginEdit(handler, parameterID); });
}

void componentWrapper::notifyParamPerformEdit(uint32_t parameterID, double normalized) {
  withHandler(*this, [&](void* handler) {
    componentHandler_performEdit(handler, parameterID, normalized);
  });
}

void componentWrapper::notifyParamEndEdit(uint32_t parameterID) {
  withHandler(*this, [&](void* handler) { componentHandler_endEdit(handler, parameterID); });
}

void componentWrapper::notifyLatencyChanged() {
  withHandler(*this, [](void* handler) { componentHandler_latencyChanged(handler); });
}

Error componentWrapper::markEditorDirty() {
  vst3::tresult result = vst3::kNotImplemented;
  withHandler(*this, [&](void* handler) { result = componentHandler_setDirty(handler); });
  return result == vst3::kResultOk ? Error() : ErrNotImplemented;
}

}  // namespace corvan::bridge
