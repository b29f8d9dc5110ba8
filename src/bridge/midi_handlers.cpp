// Handlers of IMidiMapping: whether the processor maps MIDI controllers, and the parameter a
// controller drives.
#include "bridge/component_impl.h"
#include "bridge/dispatch.h"
#include "bridge/handlers.h"
#include "framework/bus/configuration.h"
#include "framework/param/registry.h"

using corvan::bridge::ComponentID;
using corvan::bridge::componentWrapper;
using corvan::bridge::dispatchResult;
using corvan::bridge::dispatchValue;
namespace vst3 = corvan::vst3;
namespace plugin = corvan::plugin;

namespace {

// Both entry points run their work through the dispatch helpers, which hand the lambda the wrapper
// for the given ID. From there the processor is reached and asked whether it also implements the
// controller mapper. An assignment query is answered only after the bus, channel and controller
// have been checked, and only with a parameter the processor's registry knows.
constexpr uint16_t kMidiChannels = 16;
// The host's controller numbers 0-127 plus its aftertouch (128) and pitch bend (129).
constexpr uint16_t kCountCtrlNumber = 130;
constexpr uint32_t kNoParameterID = 0xFFFFFFFF;

// The cast is unchecked: the wrapper's component must be a componentImpl.
plugin::Processor& processorOf(componentWrapper& wrapper) {
  return static_cast<corvan::bridge::componentImpl&>(*wrapper.component).processor();
}

// Mapping is an optional capability of the processor, so null is a normal result that callers must
// handle.
plugin::MIDIControllerMapper* mapperOf(componentWrapper& wrapper) {
  return dynamic_cast<plugin::MIDIControllerMapper*>(&processorOf(wrapper));
}

}  // namespace

// Reports that the processor can map controllers, not that any particular controller is assigned.
int32_t BridgeHasMIDIControllerMapping(ComponentID id) noexcept {
  return dispatchValue<int32_t>(
      "BridgeHasMIDIControllerMapping", id, 0, 0,
      [](componentWrapper& wrapper) { return mapperOf(wrapper) != nullptr ? 1 : 0; });
}

// `parameterID` is written only on success; every refusal returns kResultFalse and leaves the
// host's value untouched.
vst3::tresult BridgeGetMIDIControllerAssignment(ComponentID id, int32_t busIndex, int16_t channel,
                                                int16_t controller,
                                                uint32_t* parameterID) noexcept {
  return dispatchResult("BridgeGetMIDIControllerAssignment", id, [&](componentWrapper& wrapper) {
    if (parameterID == nullptr) return vst3::kResultFalse;
    plugin::MIDIControllerMapper* mapper = mapperOf(wrapper);
    if (mapper == nullptr) return vst3::kResultFalse;
    plugin::Processor& processor = processorOf(wrapper);
    const auto buses = processor.GetBuses();
    if (!buses) return vst3::kResultFalse;
    const int32_t eventInputs =
        buses->GetBusCount(corvan::bus::MediaTypeEvent, corvan::bus::DirectionInput);
    // With no event input bus the count is 0 and every index is refused.
    if (busIndex < 0 || busIndex >= eventInputs) return vst3::kResultFalse;
    // Compared as unsigned 16-bit, so negative numbers count as large ones.
    if (static_cast<uint16_t>(channel) >= kMidiChannels) return vst3::kResultFalse;
    // 129 passes and 130 doesn't; -1 becomes 65535 and is refused too.
    if (static_cast<uint16_t>(controller) >= kCountCtrlNumber) return vst3::kResultFalse;

    const plugin::MIDIControllerTarget target =
        mapper->MIDIControllerAssignment(busIndex, channel, controller);
    // A mapper can decline in two ways: by clearing Found or by returning the reserved ID.
    if (!target.Found || target.ParameterID == kNoParameterID) return vst3::kResultFalse;
    const auto registry = processor.GetParameters();
    // An ID missing from the registry is refused, so the host is never pointed at a parameter that
    // doesn't exist.
    if (!registry || registry->Get(target.ParameterID) == nullptr) return vst3::kResultFalse;
    *parameterID = target.ParameterID;
    return vst3::kResultOk;
  });
}
