#include "bridge/component_impl.h"

#include "framework/stream/error_codes.h"

namespace corvan::bridge {

componentImpl::componentImpl(std::unique_ptr<plugin::Processor> processor)
    : processor_(std::move(processor)) {
  hostCallObserver_ = dynamic_cast<plugin::HostCallObserver*>(processor_.get());
}

void componentImpl::traceHostCall(std::string_view method, int64_t first, int64_t second,
                                  int64_t third, double value) const {
  if (hostCallObserver_ == nullptr) return;
  plugin::HostCall call;
  call.Method = method;
  call.Int[0] = first;
  call.Int[1] = second;
  call.Int[2] = third;
  call.Float = value;
  hostCallObserver_->ObserveHostCall(call);
}

Error componentImpl::Initialize(void* /*hostContext: not kept*/) {
  traceHostCall("IComponent.initialize");
  return processor_->Initialize(48000.0, maxBlockSize_);
}

Error componentImpl::Terminate() {
  traceHostCall("IComponent.terminate");
  auto* terminating = dynamic_cast<plugin::TerminatingProcessor*>(processor_.get());
  if (terminating == nullptr) return Error();
  std::lock_guard lock(mu_);
  if (terminated_) return Error();
  Error err = terminating->Terminate();
  if (!err) terminated_ = true;
  return err;
}

std::array<uint8_t, 16> componentImpl::GetControllerClassID() {
  traceHostCall("IComponent.getControllerClassId");
  return {};
}

Error componentImpl::SetIOMode(int32_t mode) {
  traceHostCall("IComponent.setIoMode", mode);
  return Error();
}

Error componentImpl::SetActive(bool active) {
  traceHostCall("IComponent.setActive", hostFlag(active));
  std::lock_guard lock(mu_);
  active_ = active;
  return processor_->SetActive(active);
}

Error componentImpl::CanProcessSampleSize(int32_t symbolicSampleSize) {
  traceHostCall("IAudioProcessor.canProcessSampleSize", symbolicSampleSize);
  if (symbolicSampleSize == 0) return Error();
  return ErrNotImplemented;
}

uint32_t componentImpl::GetLatencySamples() {
  traceHostCall("IAudioProcessor.getLatencySamples");
  return static_cast<uint32_t>(processor_->GetLatencySamples());
}

uint32_t componentImpl::GetTailSamples() {
  traceHostCall("IAudioProcessor.getTailSamples");
  return static_cast<uint32_t>(processor_->GetTailSamples());
}

}  // namespace corvan::bridge
