// Lifecycle, buses and state of an instance.
#include "bridge/component_impl.h"

#include "errors/format.h"
#include "framework/stream/byte_stream.h"
#include "framework/stream/error_codes.h"

namespace corvan::bridge {

// Carries out the lifecycle, bus and state operations of one instance on the processor it owns.
// Each operation the host can call reports itself to the processor's observer first, then acts.
// Initialize stores the processor's bus layout, which later bus queries and activations share;
// before that, queries ask the processor directly. State passes through a manager built afresh for
// each save or load. SetActive and Terminate take the same mutex, and arrangements are derived
// from channel counts instead of being stored.
uint64_t speakerArrangement(int32_t channels) {
  switch (channels) {
    case 1:
      return 0x80000;  // the single M speaker, not the centre
    case 2:
      return 0x3;
    case 4:
      return 0x33;
    case 5:
      return 0x37;
    case 6:
      return 0x3F;
    case 7:
      return 0x637;
    case 8:
      return 0x63F;
    default:
      if (channels <= 0) return 0;
      // Shifting a 64-bit value by 64 or more is undefined, so these counts get the full mask
      // without a shift.
      if (channels >= 64) return ~uint64_t{0};
      // Three channels give (1 << 3) - 1 = 7, the lowest three bits.
      return (uint64_t{1} << channels) - 1;
  }
}

componentImpl::componentImpl(std::unique_ptr<plugin::Processor> processor)
    : processor_(std::move(processor)) {
  // Points into the object processor_ owns, so it is valid exactly as long as the processor. A
  // null processor casts to null and simply has no observer.
  hostCallObserver_ = dynamic_cast<plugin::HostCallObserver*>(processor_.get());
}

// Dereferences the observer without a test; traceHostCall has made that test inline, and any other
// caller must make it too.
void componentImpl::observeHostCall(std::string_view method, int64_t first, int64_t second,
                                    int64_t third, double value) const {
  plugin::HostCall call;
  call.Method = method;
  call.Int[0] = first;
  call.Int[1] = second;
  call.Int[2] = third;
  call.Float = value;
  hostCallObserver_->ObserveHostCall(call);
}

Result<std::shared_ptr<param::Registry>> componentImpl::parameterRegistry() const {
  if (!processor_) return {nullptr, Errorf("component has no processor")};
  std::shared_ptr<param::Registry> registry = processor_->GetParameters();
  if (!registry) return {nullptr, Errorf("processor has no parameter registry")};
  return {std::move(registry), Error()};
}

Result<std::shared_ptr<state::Manager>> componentImpl::stateManager() const {
  auto [registry, err] = parameterRegistry();
  if (err) return {nullptr, err};
  auto manager = std::make_shared<state::Manager>(registry);
  // The hooks below capture this raw pointer, so the returned manager must not be used after the
  // component and its processor are gone. Without the capability the manager keeps no custom
  // hooks.
  if (auto* stateful = dynamic_cast<plugin::StatefulProcessor*>(processor_.get())) {
    manager->SetCustomSaveFunc(
        [stateful](ByteWriter& sink) { return stateful->SaveCustomState(sink); });
    manager->SetCustomLoadFunc(
        [stateful](ByteReader& source) { return stateful->LoadCustomState(source); });
  }
  return {std::move(manager), Error()};
}

std::shared_ptr<bus::Configuration> componentImpl::buses() const {
  // Once Initialize has run, queries read the same object that ActivateBus changes.
  if (busConfig_) return busConfig_;
  return processor_->GetBuses();
}

int32_t componentImpl::audioBusCount(int32_t direction) const {
  std::shared_ptr<bus::Configuration> layout = buses();
  if (!layout) return 0;
  return layout->GetBusCount(bus::MediaTypeAudio, static_cast<bus::Direction>(direction));
}

// Makes no report of its own, so SetBusArrangements can call it for each bus while the observer
// sees just the one host call.
Result<uint64_t> componentImpl::busArrangement(int32_t direction, int32_t index) const {
  std::shared_ptr<bus::Configuration> layout = buses();
  if (!layout) return {0, bus::ErrBusNotFound};
  std::optional<bus::Info> info =
      layout->GetBusInfo(bus::MediaTypeAudio, static_cast<bus::Direction>(direction), index);
  if (!info) return {0, bus::ErrBusNotFound};
  return {speakerArrangement(info->ChannelCount), Error()};
}

Error componentImpl::Initialize(void* /*hostContext: not kept*/) {
  traceHostCall("IComponent.initialize");
  // On failure busConfig_ keeps its earlier value; after a failed first call, bus queries still go
  // to the processor and ActivateBus answers ErrBusNotFound.
  if (Error err = processor_->Initialize(48000.0, maxBlockSize_)) return err;
  busConfig_ = processor_->GetBuses();
  return Error();
}

Error componentImpl::Terminate() {
  traceHostCall("IComponent.terminate");
  // Stands before the capability test, so the notice stops for processors without a terminate hook
  // as well.
  controller_.notice().stop();
  auto* terminating = dynamic_cast<plugin::TerminatingProcessor*>(processor_.get());
  if (terminating == nullptr) return Error();
  std::lock_guard lock(mu_);
  if (terminated_) return Error();
  Error err = terminating->Terminate();
  // Set only on success. If the host's terminate succeeds, the call from the final release finds
  // the flag and skips the hook; if it fails, the final release runs the hook again.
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

int32_t componentImpl::GetBusCount(int32_t mediaType, int32_t direction) {
  traceHostCall("IComponent.getBusCount", mediaType, direction);
  std::shared_ptr<bus::Configuration> layout = buses();
  if (!layout) return 0;
  return layout->GetBusCount(static_cast<bus::MediaType>(mediaType),
                             static_cast<bus::Direction>(direction));
}

Result<BusInfo> componentImpl::GetBusInfo(int32_t mediaType, int32_t direction, int32_t index) {
  traceHostCall("IComponent.getBusInfo", mediaType, direction, index);
  std::shared_ptr<bus::Configuration> layout = buses();
  if (!layout) return {{}, ErrNotImplemented};
  std::optional<bus::Info> info = layout->GetBusInfo(static_cast<bus::MediaType>(mediaType),
                                                     static_cast<bus::Direction>(direction), index);
  if (!info) return {{}, ErrNotImplemented};
  BusInfo result;
  result.MediaType = info->MediaType;
  result.Direction = info->Direction;
  result.ChannelCount = info->ChannelCount;
  result.Name = info->Name;
  result.BusType = info->BusType;
  // Bit 0 is kDefaultActive in VST 3; no other flag is reported.
  result.Flags = info->DefaultActive() ? 1u : 0u;
  return {std::move(result), Error()};
}

Error componentImpl::ActivateBus(int32_t mediaType, int32_t direction, int32_t index, bool state) {
  // The three integer slots are taken by media type, direction and index, so the state travels in
  // the floating-point slot.
  traceHostCall("IComponent.activateBus", mediaType, direction, index, state ? 1.0 : 0.0);
  // Has no fallback to the processor's layout, unlike the queries: a bus can be activated only
  // after Initialize has stored one.
  if (!busConfig_) return bus::ErrBusNotFound;
  return busConfig_->SetBusActive(static_cast<bus::MediaType>(mediaType),
                                  static_cast<bus::Direction>(direction), index, state);
}

Error componentImpl::SetActive(bool active) {
  traceHostCall("IComponent.setActive", hostFlag(active));
  std::lock_guard lock(mu_);
  active_ = active;
  // The context is reset under the lock and before the processor hears that it is inactive.
  if (!active) audio_.ResetContext();
  return processor_->SetActive(active);
}

Result<std::vector<uint8_t>> componentImpl::GetState() {
  traceHostCall("IComponent.getState");
  auto [manager, err] = stateManager();
  if (err) return {{}, Errorf("get component state: %w", err)};
  BufferWriter buffer;
  if (Error saveErr = manager->Save(buffer)) {
    return {{}, Errorf("get component state: %w", saveErr)};
  }
  return {buffer.TakeBytes(), Error()};
}

Error componentImpl::SetState(std::span<const uint8_t> bytes) {
  traceHostCall("IComponent.setState", static_cast<int64_t>(bytes.size()));
  auto [manager, err] = stateManager();
  if (err) return Errorf("set component state: %w", err);
  BufferReader reader(bytes);
  // A failed load returns before the discard below, so a parked program request survives it.
  if (Error loadErr = manager->Load(reader)) return Errorf("set component state: %w", loadErr);
  // The state brought the selection parameter's value; a request parked before it is stale.
  controller_.discardPendingProgram();
  return Error();
}

// Accepts only the arrangements the buses already have and changes nothing. With one stereo bus
// each way, {0x3} and {0x3} succeed, while {0x80000} for the input gives ErrInvalidArgument.
Error componentImpl::SetBusArrangements(std::span<const uint64_t> inputs,
                                        std::span<const uint64_t> outputs) {
  traceHostCall("IAudioProcessor.setBusArrangements", static_cast<int64_t>(inputs.size()),
                static_cast<int64_t>(outputs.size()));
  const std::span<const uint64_t> given[2] = {inputs, outputs};
  // Direction 0 is input and 1 is output, as in VST 3, matching the order of `given`.
  for (int32_t direction = 0; direction < 2; ++direction) {
    std::span<const uint64_t> arrangements = given[direction];
    if (static_cast<int64_t>(arrangements.size()) != audioBusCount(direction)) {
      return ErrInvalidArgument;
    }
    for (size_t index = 0; index < arrangements.size(); ++index) {
      auto [present, err] = busArrangement(direction, static_cast<int32_t>(index));
      if (err || present != arrangements[index]) return ErrInvalidArgument;
    }
  }
  return Error();
}

Result<uint64_t> componentImpl::GetBusArrangement(int32_t direction, int32_t index) {
  traceHostCall("IAudioProcessor.getBusArrangement", direction, index);
  return busArrangement(direction, index);
}

Error componentImpl::CanProcessSampleSize(int32_t symbolicSampleSize) {
  traceHostCall("IAudioProcessor.canProcessSampleSize", symbolicSampleSize);
  // 0 is kSample32 in VST 3: 32-bit samples are accepted and every other size is refused.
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
