// Handlers of IComponent and IAudioProcessor, and the final release of an instance.

#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "bridge/component_impl.h"
#include "bridge/dispatch.h"
#include "bridge/guard.h"
#include "bridge/handlers.h"
#include "bridge/state_io.h"
#include "bridge/strings.h"
#include "errors/format.h"
#include "framework/stream/stream_wrapper.h"
#include "tables/host_api.h"

using corvan::bridge::ComponentID;
using corvan::bridge::componentWrapper;
using corvan::bridge::dispatchResult;
using corvan::bridge::dispatchValue;
using corvan::bridge::implOf;
using corvan::bridge::resultOf;
using corvan::bridge::writeAll;
namespace vst3 = corvan::vst3;

// Carries host calls for IComponent and IAudioProcessor to the instance that an id names. Most
// handlers give dispatchResult or dispatchValue a lambda that receives the instance's wrapper,
// calls its component and turns the error or value into what the host expects; structures and
// streams are filled only after the component has succeeded. The final release differs: it takes
// the instance out of the registry first, then terminates the component, then lets go of the
// host's component handler. Since these functions are noexcept, an exception that escaped one
// would end the process, so the work runs inside guards.
void BridgeReleaseComponent(ComponentID id) noexcept {
  corvan::bridge::recoverPanic("BridgeReleaseComponent", [&] {
    if (id == 0) return;
    // After this the registry no longer hands the instance out, and this local shared pointer
    // keeps it alive through Terminate and the handler release. An id that yields no wrapper
    // leaves nothing to do.
    std::shared_ptr<componentWrapper> wrapper = corvan::bridge::unregisterComponent(id);
    if (!wrapper) return;
    // The handler goes also when the terminate hook fails or throws.
    struct HandlerRelease {
      // Refers to the wrapper held by the shared pointer above, which is declared earlier and so
      // destroyed later; the destructor still finds it alive.
      componentWrapper& wrapper;
      ~HandlerRelease() { wrapper.releaseComponentHandler(); }
    } release{*wrapper};
    // The host gets no result from a release, so a failure can only be written out as a
    // diagnostic. An instance already terminated successfully passes through here without a second
    // run of the processor's hook.
    if (corvan::Error err = wrapper->component->Terminate()) {
      corvan::bridge::writeDiagnostic(
          corvan::Sprintf("corvan: terminate component on final release: %v\n", err));
    }
  });
}

vst3::tresult BridgeComponentInitialize(ComponentID id, void* context) noexcept {
  return dispatchResult("BridgeComponentInitialize", id, [&](componentWrapper& wrapper) {
    return resultOf(wrapper.component->Initialize(context));
  });
}

vst3::tresult BridgeComponentTerminate(ComponentID id) noexcept {
  return dispatchResult("BridgeComponentTerminate", id, [&](componentWrapper& wrapper) {
    return resultOf(wrapper.component->Terminate());
  });
}

void BridgeComponentGetControllerClassId(ComponentID id, char* classId) noexcept {
  corvan::bridge::recoverPanic("BridgeComponentGetControllerClassId", [&] {
    std::shared_ptr<componentWrapper> wrapper = corvan::bridge::getComponent(id);
    if (!wrapper) return;
    // Comes after the lookup: an id without an instance returns quietly whatever the pointer is,
    // and the buffer stays untouched.
    if (classId == nullptr) corvan::bridge::failNullArgument("classId");
    auto bytes = wrapper->component->GetControllerClassID();
    std::memcpy(classId, bytes.data(), bytes.size());
  });
}

vst3::tresult BridgeComponentSetIoMode(ComponentID id, int32_t mode) noexcept {
  return dispatchResult("BridgeComponentSetIoMode", id, [&](componentWrapper& wrapper) {
    return resultOf(wrapper.component->SetIOMode(mode));
  });
}

vst3::tresult BridgeComponentSetActive(ComponentID id, int32_t state) noexcept {
  return dispatchResult("BridgeComponentSetActive", id, [&](componentWrapper& wrapper) {
    return resultOf(wrapper.component->SetActive(state != 0));
  });
}

vst3::tresult BridgeAudioCanProcessSampleSize(ComponentID id, int32_t size) noexcept {
  return dispatchResult("BridgeAudioCanProcessSampleSize", id, [&](componentWrapper& wrapper) {
    return resultOf(wrapper.component->CanProcessSampleSize(size));
  });
}

uint32_t BridgeAudioGetLatencySamples(ComponentID id) noexcept {
  return dispatchValue<uint32_t>(
      "BridgeAudioGetLatencySamples", id, 0, 0,
      [](componentWrapper& wrapper) { return wrapper.component->GetLatencySamples(); });
}

uint32_t BridgeAudioGetTailSamples(ComponentID id) noexcept {
  return dispatchValue<uint32_t>(
      "BridgeAudioGetTailSamples", id, 0, 0,
      [](componentWrapper& wrapper) { return wrapper.component->GetTailSamples(); });
}

vst3::tresult BridgeComponentGetBusInfo(ComponentID id, int32_t mediaType, int32_t direction,
                                        int32_t index, vst3::BusInfo* bus) noexcept {
  return dispatchResult("BridgeComponentGetBusInfo", id, [&](componentWrapper& wrapper) {
    auto [info, err] = wrapper.component->GetBusInfo(mediaType, direction, index);
    // Tested before the output pointer, so a bus that does not exist answers kResultFalse and
    // leaves the host's structure as it was.
    if (err) return vst3::kResultFalse;
    if (bus == nullptr) corvan::bridge::failNullArgument("bus");
    bus->mediaType = info.MediaType;
    bus->direction = info.Direction;
    bus->channelCount = info.ChannelCount;
    // 128 is the length in UTF-16 units of a VST 3 String128 field.
    corvan::bridge::putUTF16(bus->name, 128, info.Name);
    bus->busType = info.BusType;
    bus->flags = info.Flags;
    return vst3::kResultOk;
  });
}

int32_t BridgeComponentGetBusCount(ComponentID id, int32_t mediaType, int32_t direction) noexcept {
  return dispatchValue<int32_t>("BridgeComponentGetBusCount", id, 0, 0,
                                [&](componentWrapper& wrapper) {
                                  return wrapper.component->GetBusCount(mediaType, direction);
                                });
}

vst3::tresult BridgeComponentActivateBus(ComponentID id, int32_t mediaType, int32_t direction,
                                         int32_t index, int32_t state) noexcept {
  return dispatchResult("BridgeComponentActivateBus", id, [&](componentWrapper& wrapper) {
    return resultOf(wrapper.component->ActivateBus(mediaType, direction, index, state != 0));
  });
}

vst3::tresult BridgeComponentSetState(ComponentID id, vst3::IBStream* stream) noexcept {
  return dispatchResult("BridgeComponentSetState", id, [&](componentWrapper& wrapper) {
    if (stream == nullptr) return vst3::kResultFalse;
    // The whole stream is read before the component is touched, so a failed read leaves the
    // instance's state as it was.
    auto [bytes, readErr] = vst3::StreamWrapper(stream).ReadAll();
    if (readErr) return vst3::kResultFalse;
    // A state may carry a different latency; the host hears of it only when it changed.
    auto* component = implOf(wrapper);
    // GetLatencySamples also reports to the host-call observer, so a processor without the
    // capability is not asked, and its observer sees no latency queries around the load.
    bool watchesLatency =
        dynamic_cast<corvan::plugin::LatencyChangeProcessor*>(&component->processor()) != nullptr;
    uint32_t before = watchesLatency ? component->GetLatencySamples() : 0;
    if (component->SetState(bytes)) return vst3::kResultFalse;
    // With 256 samples before the load and 512 after it the host is notified; with 256 both times
    // it is not. A failed load has already returned above.
    if (watchesLatency && component->GetLatencySamples() != before) {
      wrapper.notifyLatencyChanged();
    }
    return vst3::kResultOk;
  });
}

vst3::tresult BridgeComponentGetState(ComponentID id, vst3::IBStream* stream) noexcept {
  return dispatchResult("BridgeComponentGetState", id, [&](componentWrapper& wrapper) {
    auto [bytes, err] = wrapper.component->GetState();
    // The null test follows GetState, so the processor's save code runs even when there is no
    // stream to write to.
    if (err || stream == nullptr) return vst3::kResultFalse;
    return writeAll(stream, bytes);
  });
}

vst3::tresult BridgeAudioSetBusArrangements(ComponentID id, vst3::SpeakerArrangement* inputs,
                                            int32_t numIns, vst3::SpeakerArrangement* outputs,
                                            int32_t numOuts) noexcept {
  // Guards the spans built below: a count of -1 cast to size_t would become the largest size_t
  // value, and a positive count over a null pointer would be read. A null pointer with a count of
  // 0 passes and gives an empty span.
  if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) ||
      (numOuts > 0 && outputs == nullptr)) {
    return vst3::kResultFalse;
  }
  return dispatchResult("BridgeAudioSetBusArrangements", id, [&](componentWrapper& wrapper) {
    std::span<const uint64_t> in(inputs, static_cast<size_t>(numIns));
    std::span<const uint64_t> out(outputs, static_cast<size_t>(numOuts));
    return resultOf(wrapper.component->SetBusArrangements(in, out));
  });
}

vst3::tresult BridgeAudioGetBusArrangement(ComponentID id, int32_t direction, int32_t index,
                                           vst3::SpeakerArrangement* arrangement) noexcept {
  return dispatchResult("BridgeAudioGetBusArrangement", id, [&](componentWrapper& wrapper) {
    auto [value, err] = wrapper.component->GetBusArrangement(direction, index);
    if (err) return vst3::kResultFalse;
    if (arrangement == nullptr) corvan::bridge::failNullArgument("arrangement");
    *arrangement = value;
    return vst3::kResultOk;
  });
}
