// Handlers of IEditController, IMidiMapping and IUnitInfo. Controller parameters, MIDI
// mapping and factory programs come with their own operations; until then every handler here
// gives its Absent-id answer.
#include "bridge/dispatch.h"
#include "bridge/handlers.h"

using corvan::bridge::ComponentID;
using corvan::bridge::dispatchResult;
using corvan::bridge::dispatchValue;
using corvan::bridge::HandleID;
namespace vst3 = corvan::vst3;

namespace {
// Answers as for an absent id until the operation behind the handler exists.
constexpr auto notYetBuilt = [](corvan::bridge::componentWrapper&) {
  return corvan::vst3::kResultFalse;
};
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
                                [](auto&) { return int32_t{0}; });
}

vst3::tresult BridgeEditControllerGetParameterInfo(ComponentID id, int32_t,
                                                   vst3::ParameterInfo*) noexcept {
  return dispatchResult("BridgeEditControllerGetParameterInfo", id, notYetBuilt);
}

vst3::tresult BridgeEditControllerGetParamStringByValue(ComponentID id, uint32_t, double,
                                                        vst3::TChar*) noexcept {
  return dispatchResult("BridgeEditControllerGetParamStringByValue", id, notYetBuilt);
}

vst3::tresult BridgeEditControllerGetParamValueByString(ComponentID id, uint32_t,
                                                        const vst3::TChar*, double*) noexcept {
  return dispatchResult("BridgeEditControllerGetParamValueByString", id, notYetBuilt);
}

double BridgeEditControllerNormalizedParamToPlain(ComponentID id, uint32_t, double value) noexcept {
  return dispatchValue<double>("BridgeEditControllerNormalizedParamToPlain", id, value, 0.0,
                               [&](auto&) { return value; });
}

double BridgeEditControllerPlainParamToNormalized(ComponentID id, uint32_t, double value) noexcept {
  return dispatchValue<double>("BridgeEditControllerPlainParamToNormalized", id, value, 0.0,
                               [&](auto&) { return value; });
}

double BridgeEditControllerGetParamNormalized(ComponentID id, uint32_t) noexcept {
  return dispatchValue<double>("BridgeEditControllerGetParamNormalized", id, 0.0, 0.0,
                               [](auto&) { return double{0.0}; });
}

vst3::tresult BridgeEditControllerSetParamNormalized(ComponentID id, uint32_t, double) noexcept {
  return dispatchResult("BridgeEditControllerSetParamNormalized", id, notYetBuilt);
}

vst3::tresult BridgeEditControllerSetComponentHandler(ComponentID id, void*) noexcept {
  return dispatchResult("BridgeEditControllerSetComponentHandler", id, notYetBuilt);
}

HandleID BridgeEditControllerCreateView(ComponentID id, void*, uint8_t*) noexcept {
  return dispatchValue<HandleID>("BridgeEditControllerCreateView", id, 0, 0,
                                 [](auto&) { return HandleID{0}; });
}

int32_t BridgeFactoryProgramListCount(ComponentID id) noexcept {
  return dispatchValue<int32_t>("BridgeFactoryProgramListCount", id, 0, 0,
                                [](auto&) { return int32_t{0}; });
}

vst3::tresult BridgeFactoryProgramListInfo(ComponentID id, vst3::ProgramListInfo*) noexcept {
  return dispatchResult("BridgeFactoryProgramListInfo", id, notYetBuilt);
}

vst3::tresult BridgeFactoryProgramName(ComponentID id, int32_t, int32_t, vst3::TChar*) noexcept {
  return dispatchResult("BridgeFactoryProgramName", id, notYetBuilt);
}
