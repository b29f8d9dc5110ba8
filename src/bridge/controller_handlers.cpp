// Handlers of IEditController, IMidiMapping and the factory-program list. MIDI mapping and
// views come with their own operations; until then their handlers give the Absent-id answer.
#include <string>

#include "bridge/dispatch.h"
#include "bridge/handlers.h"
#include "bridge/state_io.h"
#include "bridge/strings.h"
#include "framework/stream/byte_stream.h"
#include "framework/stream/stream_wrapper.h"

using corvan::bridge::ComponentID;
using corvan::bridge::componentWrapper;
using corvan::bridge::dispatchResult;
using corvan::bridge::dispatchValue;
using corvan::bridge::HandleID;
using corvan::bridge::implOf;
using corvan::bridge::putUTF16;
using corvan::bridge::resultOf;
using corvan::bridge::takeUTF16;
using corvan::bridge::writeAll;
namespace vst3 = corvan::vst3;

namespace {
// Answers as for an absent id until the operation behind the handler exists.
constexpr auto notYetBuilt = [](corvan::bridge::componentWrapper&) {
  return corvan::vst3::kResultFalse;
};
// Reports `method` when the id names an instance and returns the processor's editor-state
// capability, or null (also for an id that names nothing, which then takes the component
// path and its answer). Runs under the calling handler's guard: a failure of the report fails
// that handler instead of letting it go on as if nothing happened.
corvan::plugin::EditorStateProvider* editorStateProvider(ComponentID id, std::string_view method) {
  std::shared_ptr<componentWrapper> wrapper = corvan::bridge::getComponent(id);
  if (!wrapper) return nullptr;
  implOf(*wrapper)->traceHostCall(method);
  return dynamic_cast<corvan::plugin::EditorStateProvider*>(&implOf(*wrapper)->processor());
}

// The instance's factory programs, or null: a component without them counts as having none.
const corvan::bridge::factoryPrograms* programsOf(componentWrapper& wrapper) {
  corvan::bridge::componentImpl* component = implOf(wrapper);
  return component != nullptr ? component->controller().programs() : nullptr;
}

}  // namespace

vst3::tresult BridgeEditControllerSetComponentState(ComponentID id,
                                                    vst3::IBStream* stream) noexcept {
  // This outer guard covers the lookup and the report, which run before BridgeComponentSetState
  // enters its own. Without it an exception from the observer would leave a noexcept function and
  // end the process.
  return corvan::bridge::recoverPanicResult("BridgeEditControllerSetComponentState", [&] {
    if (auto wrapper = corvan::bridge::getComponent(id)) {
      // The observer sees this name first and then the reports of the component path,
      // IComponent.setState among them, for a single host call.
      implOf(*wrapper)->traceHostCall("IEditController.setComponentState");
    }
    return BridgeComponentSetState(id, stream);
  });
}

vst3::tresult BridgeEditControllerSetState(ComponentID id, vst3::IBStream* stream) noexcept {
  return corvan::bridge::recoverPanicResult("BridgeEditControllerSetState", [&] {
    auto* provider = editorStateProvider(id, "IEditController.setState");
    // Without an editor state of its own, the processor takes the bytes as component state. That
    // path also brings the latency check and, after a successful load, the discarding of a parked
    // program request.
    if (provider == nullptr) return BridgeComponentSetState(id, stream);
    // Looks the instance up again by id, so the load runs under the same dispatch as other
    // handlers. The provider found above is the processor itself seen through its capability, not
    // a separate object.
    return dispatchResult("BridgeEditControllerSetState", id, [&](componentWrapper&) {
      if (stream == nullptr) return vst3::kResultFalse;
      // Reads to the end before the provider is involved, so a stream that fails midway never
      // leaves it with half a state.
      auto [bytes, err] = vst3::StreamWrapper(stream).ReadAll();
      if (err) return vst3::kResultFalse;
      corvan::BufferReader reader(bytes);
      return resultOf(provider->LoadEditorState(reader));
    });
  });
}

vst3::tresult BridgeEditControllerGetState(ComponentID id, vst3::IBStream* stream) noexcept {
  return corvan::bridge::recoverPanicResult("BridgeEditControllerGetState", [&] {
    auto* provider = editorStateProvider(id, "IEditController.getState");
    // Hosts read the state right after loading a program, also when they offer no run loop:
    // the host's controls hear the program's values now.
    if (auto wrapper = corvan::bridge::getComponent(id)) {
      if (corvan::bridge::componentImpl* component = implOf(*wrapper)) {
        // Stands before both ways of saving, so the notice is handled whether the state comes from
        // the editor capability or from the component.
        component->controller().notice().hostReadsState();
      }
    }
    // Mirrors the setState handler: a processor without the capability saves component state here
    // and gets component state back there. Changing one side alone would make the two formats
    // disagree.
    if (provider == nullptr) return BridgeComponentGetState(id, stream);
    return dispatchResult("BridgeEditControllerGetState", id, [&](componentWrapper&) {
      corvan::BufferWriter buffer;
      // The state is collected in memory first, so a save that fails partway writes nothing to the
      // host's stream. The stream is tested only afterwards, which means the provider's save code
      // also runs for a null stream.
      if (provider->SaveEditorState(buffer)) return vst3::kResultFalse;
      if (stream == nullptr) return vst3::kResultFalse;
      return writeAll(stream, buffer.Bytes());
    });
  });
}

int32_t BridgeEditControllerGetParameterCount(ComponentID id) noexcept {
  return dispatchValue<int32_t>(
      "BridgeEditControllerGetParameterCount", id, 0, 0,
      [](componentWrapper& wrapper) { return wrapper.component->GetParameterCount(); });
}

vst3::tresult BridgeEditControllerGetParameterInfo(ComponentID id, int32_t index,
                                                   vst3::ParameterInfo* info) noexcept {
  return dispatchResult("BridgeEditControllerGetParameterInfo", id, [&](componentWrapper& wrapper) {
    auto [parameter, err] = wrapper.component->GetParameterInfo(index);
    // An index without a parameter answers kResultFalse before the host's structure is looked at,
    // so nothing in it is overwritten.
    if (err) return vst3::kResultFalse;
    if (info == nullptr) corvan::bridge::failNullArgument("info");
    info->id = parameter.ID;
    // The three text fields are String128 in VST 3, hence the length of 128 UTF-16 units for each.
    putUTF16(info->title, 128, parameter.Title);
    putUTF16(info->shortTitle, 128, parameter.ShortTitle);
    putUTF16(info->units, 128, parameter.Units);
    info->stepCount = parameter.StepCount;
    info->defaultNormalizedValue = parameter.DefaultValue;
    info->unitId = parameter.UnitID;
    info->flags = parameter.Flags;
    return vst3::kResultOk;
  });
}

vst3::tresult BridgeEditControllerGetParamStringByValue(ComponentID id, uint32_t parameterID,
                                                        double value, vst3::TChar* text) noexcept {
  return dispatchResult(
      "BridgeEditControllerGetParamStringByValue", id, [&](componentWrapper& wrapper) {
        auto [shown, err] = wrapper.component->GetParamStringByValue(parameterID, value);
        if (err) return vst3::kResultFalse;
        // A null buffer is not an error here: the conversion has succeeded and the answer stays
        // kResultOk, just without text. The handlers that fill `info` or `value` treat null as a
        // failed argument instead.
        if (text != nullptr) putUTF16(text, 128, shown);
        return vst3::kResultOk;
      });
}

vst3::tresult BridgeEditControllerGetParamValueByString(ComponentID id, uint32_t parameterID,
                                                        const vst3::TChar* text,
                                                        double* value) noexcept {
  return dispatchResult(
      "BridgeEditControllerGetParamValueByString", id, [&](componentWrapper& wrapper) {
        // A null text is turned into an empty string instead of being refused, so the component
        // still decides whether it can be parsed. The text is converted from UTF-16 because the
        // component works with std::string.
        std::string typed = text ? takeUTF16(text, 128) : std::string();
        auto [parsed, err] = wrapper.component->GetParamValueByString(parameterID, typed);
        // Text that does not parse answers kResultFalse and leaves the host's number untouched;
        // the null test for `value` comes only after a successful parse.
        if (err) return vst3::kResultFalse;
        if (value == nullptr) corvan::bridge::failNullArgument("value");
        *value = parsed;
        return vst3::kResultOk;
      });
}

double BridgeEditControllerNormalizedParamToPlain(ComponentID id, uint32_t parameterID,
                                                  double value) noexcept {
  return dispatchValue<double>(
      "BridgeEditControllerNormalizedParamToPlain", id, value, 0.0, [&](componentWrapper& wrapper) {
        return wrapper.component->NormalizedParamToPlain(parameterID, value);
      });
}

double BridgeEditControllerPlainParamToNormalized(ComponentID id, uint32_t parameterID,
                                                  double value) noexcept {
  return dispatchValue<double>(
      "BridgeEditControllerPlainParamToNormalized", id, value, 0.0, [&](componentWrapper& wrapper) {
        return wrapper.component->PlainParamToNormalized(parameterID, value);
      });
}

double BridgeEditControllerGetParamNormalized(ComponentID id, uint32_t parameterID) noexcept {
  return dispatchValue<double>("BridgeEditControllerGetParamNormalized", id, 0.0, 0.0,
                               [&](componentWrapper& wrapper) {
                                 return wrapper.component->GetParamNormalized(parameterID);
                               });
}

vst3::tresult BridgeEditControllerSetParamNormalized(ComponentID id, uint32_t parameterID,
                                                     double value) noexcept {
  return dispatchResult(
      "BridgeEditControllerSetParamNormalized", id, [&](componentWrapper& wrapper) {
        // The host is the source of this value, so the handler sends no performEdit back.
        // EditorParameters::PerformEdit calls the same component operation and then adds that
        // notification.
        return resultOf(wrapper.component->SetParamNormalized(parameterID, value));
      });
}

vst3::tresult BridgeEditControllerSetComponentHandler(ComponentID id, void* handler) noexcept {
  return dispatchResult("BridgeEditControllerSetComponentHandler", id,
                        [&](componentWrapper& wrapper) {
                          implOf(wrapper)->traceHostCall("IEditController.setComponentHandler",
                                                         handler != nullptr ? 1 : 0);
                          // The wrapper takes a reference to the new handler before it releases
                          // the previous one, so setting the same handler twice cannot drop its
                          // last reference in between. A null handler clears the field, after
                          // which notifications are skipped until another is set.
                          wrapper.setComponentHandler(handler);
                          return vst3::kResultOk;
                        });
}

int32_t BridgeFactoryProgramListCount(ComponentID id) noexcept {
  return dispatchValue<int32_t>(
      "BridgeFactoryProgramListCount", id, 0, 0,
      [](componentWrapper& wrapper) -> int32_t { return programsOf(wrapper) != nullptr ? 1 : 0; });
}

vst3::tresult BridgeFactoryProgramListInfo(ComponentID id, vst3::ProgramListInfo* info) noexcept {
  return dispatchResult("BridgeFactoryProgramListInfo", id, [&](componentWrapper& wrapper) {
    const corvan::bridge::factoryPrograms* programs = programsOf(wrapper);
    // Both tests precede the reset of the structure, so on kResultFalse the host's data is
    // unchanged.
    if (programs == nullptr || info == nullptr) return vst3::kResultFalse;
    const corvan::plugin::FactoryProgramList& list = programs->list();
    *info = vst3::ProgramListInfo{};
    // The host passes this id back to BridgeFactoryProgramName, which refuses any other.
    info->id = list.ID;
    putUTF16(info->name, 128, list.Name);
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
    // The sign is tested before the cast to size_t, so a negative index never reaches the
    // comparison as a huge number. With three names, programs 0 to 2 are accepted and 3 answers
    // kResultFalse, as does an id other than the list's own.
    if (listID != list.ID || program < 0 || static_cast<size_t>(program) >= list.Names.size()) {
      return vst3::kResultFalse;
    }
    putUTF16(name, 128, list.Names[static_cast<size_t>(program)]);
    return vst3::kResultOk;
  });
}
