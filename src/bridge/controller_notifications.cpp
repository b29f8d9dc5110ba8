#include "bridge/controller_notifications.h"

#include <mutex>
#include <shared_mutex>

#include "bridge/component_impl.h"
#include "framework/stream/error_codes.h"
#include "tables/host_api.h"

namespace corvan::bridge {
namespace {

// Holds one reference to the stored handler for the lifetime of a notification, so that a
// concurrent setComponentHandler or final release cannot free it under the call.
class RetainedHandler {
 public:
  explicit RetainedHandler(componentWrapper& wrapper) : handler_(retainComponentHandler(wrapper)) {}
  ~RetainedHandler() { funknown_release(handler_); }
  RetainedHandler(const RetainedHandler&) = delete;
  RetainedHandler& operator=(const RetainedHandler&) = delete;

  void* get() const { return handler_; }

 private:
  void* handler_;
};

}  // namespace

void setComponentHandler(componentWrapper& wrapper, void* handler) {
  funknown_addRef(handler);
  void* previous = nullptr;
  {
    std::unique_lock lock(wrapper.handlerMu);
    previous = wrapper.componentHandler;
    wrapper.componentHandler = handler;
  }
  funknown_release(previous);  // outside handlerMu: the host may call back into us
}

void releaseComponentHandler(componentWrapper& wrapper) { setComponentHandler(wrapper, nullptr); }

void* retainComponentHandler(componentWrapper& wrapper) {
  std::shared_lock lock(wrapper.handlerMu);
  void* handler = wrapper.componentHandler;
  funknown_addRef(handler);
  return handler;
}

void notifyParamBeginEdit(componentWrapper& wrapper, uint32_t id) {
  RetainedHandler handler(wrapper);
  if (handler.get() != nullptr) componentHandler_beginEdit(handler.get(), id);
}

void notifyParamPerformEdit(componentWrapper& wrapper, uint32_t id, double normalized) {
  RetainedHandler handler(wrapper);
  if (handler.get() != nullptr) componentHandler_performEdit(handler.get(), id, normalized);
}

void notifyParamEndEdit(componentWrapper& wrapper, uint32_t id) {
  RetainedHandler handler(wrapper);
  if (handler.get() != nullptr) componentHandler_endEdit(handler.get(), id);
}

void notifyLatencyChanged(componentWrapper& wrapper) {
  RetainedHandler handler(wrapper);
  if (handler.get() != nullptr) componentHandler_latencyChanged(handler.get());
}

Error markEditorDirty(componentWrapper& wrapper) {
  RetainedHandler handler(wrapper);
  if (handler.get() == nullptr) return ErrNotImplemented;
  if (componentHandler_setDirty(handler.get()) != vst3::kResultOk) return ErrNotImplemented;
  return Error();
}

void connectLatencyNotifier(componentWrapper& wrapper, componentImpl& component) {
  auto* latency = dynamic_cast<plugin::LatencyChangeProcessor*>(&component.processor());
  if (latency == nullptr) return;
  latency->SetLatencyChangeNotifier([&wrapper] { notifyLatencyChanged(wrapper); });
}

}  // namespace corvan::bridge
