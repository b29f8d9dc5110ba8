// Handlers of IComponent and IAudioProcessor, and the final release of an instance.
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "bridge/dispatch.h"
#include "bridge/handlers.h"
#include "framework/errors/format.h"
#include "tables/host_api.h"

using corvan::bridge::ComponentID;
using corvan::bridge::componentWrapper;
using corvan::bridge::dispatchResult;
using corvan::bridge::dispatchValue;
using corvan::bridge::resultOf;
namespace vst3 = corvan::vst3;

namespace {

// Releases the host's component handler when the final release leaves, also after a failure
// of the terminate hook.
struct HandlerRelease {
  componentWrapper& wrapper;
  ~HandlerRelease() {
    void* handler = nullptr;
    {
      std::unique_lock lock(wrapper.handlerMu);
      handler = wrapper.componentHandler;
      wrapper.componentHandler = nullptr;
    }
    funknown_release(handler);  // outside handlerMu: the host may call back into us
  }
};

void writeLine(const std::string& line) {
  size_t done = 0;
  while (done < line.size()) {
    ssize_t written = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (written <= 0) break;
    done += static_cast<size_t>(written);
  }
}

// Answers as for an absent id until the operation behind the handler exists.
constexpr auto notYetBuilt = [](componentWrapper&) { return vst3::kResultFalse; };

}  // namespace

void BridgeReleaseComponent(ComponentID id) noexcept {
  corvan::bridge::recoverPanic("BridgeReleaseComponent", [&] {
    if (id == 0) return;
    std::shared_ptr<componentWrapper> wrapper = corvan::bridge::unregisterComponent(id);
    if (!wrapper) return;
    HandlerRelease release{*wrapper};
    if (corvan::Error err = wrapper->component->Terminate()) {
      writeLine(corvan::Sprintf("corvan: terminate component on final release: %v\n", err));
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

// Buses, state and the audio path are built on the framework's bus, state and context
// records; until those operations exist these handlers give their Absent-id answers.

int32_t BridgeComponentGetBusCount(ComponentID id, int32_t, int32_t) noexcept {
  return dispatchValue<int32_t>("BridgeComponentGetBusCount", id, 0, 0,
                                [](auto&) { return int32_t{0}; });
}

vst3::tresult BridgeComponentGetBusInfo(ComponentID id, int32_t, int32_t, int32_t,
                                        vst3::BusInfo*) noexcept {
  return dispatchResult("BridgeComponentGetBusInfo", id, notYetBuilt);
}

vst3::tresult BridgeComponentActivateBus(ComponentID id, int32_t, int32_t, int32_t,
                                         int32_t) noexcept {
  return dispatchResult("BridgeComponentActivateBus", id, notYetBuilt);
}

vst3::tresult BridgeComponentSetState(ComponentID id, vst3::IBStream*) noexcept {
  return dispatchResult("BridgeComponentSetState", id, notYetBuilt);
}

vst3::tresult BridgeComponentGetState(ComponentID id, vst3::IBStream*) noexcept {
  return dispatchResult("BridgeComponentGetState", id, notYetBuilt);
}

vst3::tresult BridgeAudioSetBusArrangements(ComponentID id, vst3::SpeakerArrangement*, int32_t,
                                            vst3::SpeakerArrangement*, int32_t) noexcept {
  return dispatchResult("BridgeAudioSetBusArrangements", id, notYetBuilt);
}

vst3::tresult BridgeAudioGetBusArrangement(ComponentID id, int32_t, int32_t,
                                           vst3::SpeakerArrangement*) noexcept {
  return dispatchResult("BridgeAudioGetBusArrangement", id, notYetBuilt);
}
