// Handlers of IEditController, IMidiMapping and the factory-program list. The parameter and
// program handlers forward to the instance's controllerState; controller state, views and
// MIDI mapping come with their own operations, and until then those handlers give their
// Absent-id answer.
#include "bridge/controller_dispatch.h"
#include "bridge/controller_notifications.h"
#include "bridge/dispatch.h"
#include "bridge/guard.h"
#include "bridge/handlers.h"
#include "bridge/utf16.h"

using corvan::bridge::ComponentID;
using corvan::bridge::componentImpl;
using corvan::bridge::componentWrapper;
using corvan::bridge::copyStringToTChar;
using corvan::bridge::dispatchResult;
using corvan::bridge::dispatchValue;
using corvan::bridge::failNullArgument;
using corvan::bridge::HandleID;
using corvan::bridge::implOf;
using corvan::bridge::resultOf;
using corvan::bridge::setComponentHandler;
using corvan::bridge::stringFromTChar;
namespace vst3 = corvan::vst3;

namespace {
// Answers as for an absent id until the operation behind the handler exists.
constexpr auto notYetBuilt = [](corvan::bridge::componentWrapper&) {
  return corvan::vst3::kResultFalse;
};

// The instance's factory programs, or null: a component without them (or not a
// componentImpl) counts as having none.
const corvan::bridge::factoryPrograms* programsOf(componentWrapper& wrapper) {
  componentImpl* component = implOf(wrapper);
  return component != nullptr ? component->controller().programs() : nullptr;
}
}  // namespace

vst3::tresult BridgeEditControllerSetComponentState(ComponentID id, vst3::IBStream*) noexcept {
  return dispatchResult("BridgeEditControllerSetComponentState", id, notYetBuilt);
}

vst3::tresult BridgeEditControllerSetState(ComponentID id, vst3::IBStream*) noexcept {
  return dispatchResult("BridgeEditControllerSetState", id, notYetBuilt);
}

vst3::tresult BridgeEditControllerGetState(ComponentID id, vst3::IBStream*) noexcept {
  return dispatchResult("BridgeEditControllerGetState", id, notYetBuilt);
}

int32_t BridgeEditControllerGetParameterCount(ComponentID id) noexcept {
  return dispatchValue<int32_t>("BridgeEditControllerGetParameterCount", id, 0, 0,
                                [](componentWrapper& wrapper) -> int32_t {
                                  componentImpl* component = implOf(wrapper);
                                  if (component == nullptr) return 0;
                                  return component->controller().GetParameterCount();
                                });
}

vst3::tresult BridgeEditControllerGetParameterInfo(ComponentID id, int32_t index,
                                                   vst3::ParameterInfo* info) noexcept {
  return dispatchResult("BridgeEditControllerGetParameterInfo", id, [&](componentWrapper& wrapper) {
    componentImpl* component = implOf(wrapper);
    if (component == nullptr) return vst3::kResultFalse;
    auto [found, err] = component->controller().GetParameterInfo(index);
    if (err) return vst3::kResultFalse;
    if (info == nullptr) failNullArgument("info");
    info->id = found.ID;
    copyStringToTChar(info->title, found.Title);
    copyStringToTChar(info->shortTitle, found.ShortTitle);
    copyStringToTChar(info->units, found.Units);
    info->stepCount = found.StepCount;
    info->defaultNormalizedValue = found.DefaultValue;
    info->unitId = found.UnitID;
    info->flags = found.Flags;
    return vst3::kResultOk;
  });
}

vst3::tresult BridgeEditControllerGetParamStringByValue(ComponentID id, uint32_t parameterID,
                                                        double value, vst3::TChar* text) noexcept {
  return dispatchResult(
      "BridgeEditControllerGetParamStringByValue", id, [&](componentWrapper& wrapper) {
        componentImpl* component = implOf(wrapper);
        if (component == nullptr) return vst3::kResultFalse;
        auto [formatted, err] = component->controller().GetParamStringByValue(parameterID, value);
        if (err) return vst3::kResultFalse;
        copyStringToTChar(text, formatted);  // a null buffer takes nothing
        return vst3::kResultOk;
      });
}

vst3::tresult BridgeEditControllerGetParamValueByString(ComponentID id, uint32_t parameterID,
                                                        const vst3::TChar* text,
                                                        double* value) noexcept {
  return dispatchResult(
      "BridgeEditControllerGetParamValueByString", id, [&](componentWrapper& wrapper) {
        componentImpl* component = implOf(wrapper);
        if (component == nullptr) return vst3::kResultFalse;
        if (value == nullptr) failNullArgument("valueNormalized");
        auto [parsed, err] =
            component->controller().GetParamValueByString(parameterID, stringFromTChar(text));
        if (err) return vst3::kResultFalse;
        *value = parsed;
        return vst3::kResultOk;
      });
}

double BridgeEditControllerNormalizedParamToPlain(ComponentID id, uint32_t parameterID,
                                                  double value) noexcept {
  return dispatchValue<double>(
      "BridgeEditControllerNormalizedParamToPlain", id, value, 0.0, [&](componentWrapper& wrapper) {
        componentImpl* component = implOf(wrapper);
        if (component == nullptr) return value;
        return component->controller().NormalizedParamToPlain(parameterID, value);
      });
}

double BridgeEditControllerPlainParamToNormalized(ComponentID id, uint32_t parameterID,
                                                  double value) noexcept {
  return dispatchValue<double>(
      "BridgeEditControllerPlainParamToNormalized", id, value, 0.0, [&](componentWrapper& wrapper) {
        componentImpl* component = implOf(wrapper);
        if (component == nullptr) return value;
        return component->controller().PlainParamToNormalized(parameterID, value);
      });
}

double BridgeEditControllerGetParamNormalized(ComponentID id, uint32_t parameterID) noexcept {
  return dispatchValue<double>("BridgeEditControllerGetParamNormalized", id, 0.0, 0.0,
                               [&](componentWrapper& wrapper) {
                                 componentImpl* component = implOf(wrapper);
                                 if (component == nullptr) return 0.0;
                                 return component->controller().GetParamNormalized(parameterID);
                               });
}

vst3::tresult BridgeEditControllerSetParamNormalized(ComponentID id, uint32_t parameterID,
                                                     double value) noexcept {
  return dispatchResult(
      "BridgeEditControllerSetParamNormalized", id, [&](componentWrapper& wrapper) {
        componentImpl* component = implOf(wrapper);
        if (component == nullptr) return vst3::kResultFalse;
        return resultOf(component->controller().SetParamNormalized(parameterID, value));
      });
}

vst3::tresult BridgeEditControllerSetComponentHandler(ComponentID id, void* handler) noexcept {
  return dispatchResult(
      "BridgeEditControllerSetComponentHandler", id, [&](componentWrapper& wrapper) {
        if (componentImpl* component = implOf(wrapper)) {
          component->traceHostCall("IEditController.setComponentHandler",
                                   corvan::bridge::hostFlag(handler != nullptr));
        }
        setComponentHandler(wrapper, handler);  // a null handler clears the stored one
        return vst3::kResultOk;
      });
}

HandleID BridgeEditControllerCreateView(ComponentID id, void*, uint8_t*) noexcept {
  return dispatchValue<HandleID>("BridgeEditControllerCreateView", id, 0, 0,
                                 [](auto&) { return HandleID{0}; });
}

int32_t BridgeHasMIDIControllerMapping(ComponentID id) noexcept {
  return dispatchValue<int32_t>("BridgeHasMIDIControllerMapping", id, 0, 0,
                                [](auto&) { return int32_t{0}; });
}

vst3::tresult BridgeGetMIDIControllerAssignment(ComponentID id, int32_t, int16_t, int16_t,
                                                uint32_t*) noexcept {
  return dispatchResult("BridgeGetMIDIControllerAssignment", id, notYetBuilt);
}

int32_t BridgeFactoryProgramListCount(ComponentID id) noexcept {
  return dispatchValue<int32_t>(
      "BridgeFactoryProgramListCount", id, 0, 0,
      [](componentWrapper& wrapper) -> int32_t { return programsOf(wrapper) != nullptr ? 1 : 0; });
}

vst3::tresult BridgeFactoryProgramListInfo(ComponentID id, vst3::ProgramListInfo* info) noexcept {
  return dispatchResult("BridgeFactoryProgramListInfo", id, [&](componentWrapper& wrapper) {
    const corvan::bridge::factoryPrograms* programs = programsOf(wrapper);
    if (programs == nullptr || info == nullptr) return vst3::kResultFalse;
    const corvan::plugin::FactoryProgramList& list = programs->list();
    *info = vst3::ProgramListInfo{};
    info->id = list.ID;
    copyStringToTChar(info->name, list.Name);
    info->programCount = static_cast<int32_t>(list.Names.size());  // bounded at creation
    return vst3::kResultOk;
  });
}

vst3::tresult BridgeFactoryProgramName(ComponentID id, int32_t listID, int32_t program,
                                       vst3::TChar* name) noexcept {
  return dispatchResult("BridgeFactoryProgramName", id, [&](componentWrapper& wrapper) {
    const corvan::bridge::factoryPrograms* programs = programsOf(wrapper);
    if (programs == nullptr || name == nullptr) return vst3::kResultFalse;
    const corvan::plugin::FactoryProgramList& list = programs->list();
    if (listID != list.ID || program < 0 || static_cast<size_t>(program) >= list.Names.size()) {
      return vst3::kResultFalse;
    }
    copyStringToTChar(name, list.Names[static_cast<size_t>(program)]);
    return vst3::kResultOk;
  });
}
