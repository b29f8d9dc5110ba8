// The component object's tables. Each slot fetches the component id and calls its handler;
// only reference counting, queryInterface and a few fixed answers are handled here.
#include "tables/component.h"

#include <cstring>
#include <new>

#include "bridge/handlers.h"
#include "tables/host_api.h"

namespace vst3 = corvan::vst3;
using corvan::tables::Component;

namespace {

// Turns one heap record into five host-facing interfaces: each pointer a host holds leads to a
// constant table, whose slots recover the record from self and pass its id to a Bridge function.
// The record's own address is the IComponent pointer; the other four are addresses of members
// inside it that carry a way back. createComponent fills in tables, back pointers and id and
// starts the shared count at 1. queryComponent hands out further interfaces, each with one more
// reference. The release that reaches 0, through whichever interface, tells the bridge and then
// deletes the record with all its members.
Component* fromComponent(void* self) { return static_cast<Component*>(self); }
// Here self is the address of the audioProcessor member, not of the record, so casting it straight
// to Component would read the wrong fields. The stored back pointer is the only way home.
Component* fromAudioProcessor(void* self) {
  return static_cast<corvan::tables::AudioProcessorInterface*>(self)->component;
}
Component* fromEditController(void* self) {
  return static_cast<corvan::tables::EditControllerInterface*>(self)->component;
}
Component* fromMIDIMapping(void* self) {
  return static_cast<corvan::tables::MIDIMappingInterface*>(self)->component;
}
// owner is typed as IComponent, but createComponent stored the record's own address in it, so the
// cast back restores the same pointer.
Component* fromProgramInfo(void* self) {
  return reinterpret_cast<Component*>(
      static_cast<corvan::tables::ProgramInfoInterface*>(self)->owner);
}
// Reads the id copy kept in the member itself instead of going through owner. createComponent
// writes both copies from one argument, and they must stay equal.
uintptr_t programInfoID(void* self) {
  return static_cast<corvan::tables::ProgramInfoInterface*>(self)->componentID;
}

// A host's null out-pointer or null iid is refused, never written through or read.
vst3::tresult queryComponent(Component* component, const char* iid, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  // Tested after the clear above, so a null iid still leaves the caller with a null pointer and
  // not a stale one.
  if (iid == nullptr) return vst3::kInvalidArgument;
  void* answer = nullptr;
  // All three ids give the record's address whichever interface the query came through, which
  // keeps the COM rule that one object has one FUnknown pointer. Asking the controller for
  // IPluginBase therefore reaches the component's forwarding initialize, not the controller's
  // empty one.
  if (vst3::kFUnknownIid.Matches(iid) || vst3::kIPluginBaseIid.Matches(iid) ||
      vst3::kIComponentIid.Matches(iid)) {
    answer = component;
  } else if (vst3::kIAudioProcessorIid.Matches(iid)) {
    // The member begins with its table pointer, so its address is itself a valid interface
    // pointer.
    answer = &component->audioProcessor;
  } else if (vst3::kIEditControllerIid.Matches(iid)) {
    answer = &component->editController;
  } else if (vst3::kIUnitInfoIid.Matches(iid)) {
    // Asked afresh on each query. With a count of 0 the answer stays null and the host gets
    // kNoInterface, although the programs member is always filled in.
    if (BridgeFactoryProgramListCount(component->componentID) != 0) answer = &component->programs;
  } else if (vst3::kIMidiMappingIid.Matches(iid)) {
    if (BridgeHasMIDIControllerMapping(component->componentID) != 0) {
      answer = &component->midiMapping;
    }
  }
  *object = answer;
  // Leaves before the count is touched, so a refused query needs no matching release.
  if (answer == nullptr) return vst3::kNoInterface;
  // The caller already holds a reference, so the record cannot vanish before this line. For
  // example, a fresh record at 1 goes to 2 when IEditController is queried, and back to 1 when the
  // first pointer is released.
  component->refCount.fetch_add(1, std::memory_order_relaxed);  // relaxed: a new reference
  return vst3::kResultOk;
}

// fetch_add returns the value before the addition, so 1 is added again to report the new count:
// with one reference held it yields 1 and the host is told 2.
uint32_t addRefComponent(Component* component) {
  return static_cast<uint32_t>(component->refCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

uint32_t releaseComponent(Component* component) {
  // acq_rel: the releasing thread that reaches 0 sees every other thread's last use.
  int32_t count = component->refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // Decrement and read are one atomic step, so exactly one release sees 0 and the cleanup runs
  // once even when threads release together.
  if (count == 0) {
    // Must come before the delete, because the id is read from the record.
    BridgeReleaseComponent(component->componentID);
    delete component;
  }
  // Uses the local copy: the record may already be gone here, so refCount must not be read again.
  return static_cast<uint32_t>(count);
}

}  // namespace

// clang-format off
// Out-pointers (and the strings the controller reads) are checked here: a host's null answers
// kInvalidArgument before anything is forwarded.
// IComponent.
CORVAN_EXPORT vst3::tresult component_queryInterface(void* self, const char* iid, void** object) noexcept { return queryComponent(fromComponent(self), iid, object); }
CORVAN_EXPORT uint32_t component_addRef(void* self) noexcept { return addRefComponent(fromComponent(self)); }
CORVAN_EXPORT uint32_t component_release(void* self) noexcept { return releaseComponent(fromComponent(self)); }
// No reference is taken on context in this layer; keeping it beyond the call is the handler's
// concern.
CORVAN_EXPORT vst3::tresult component_initialize(void* self, vst3::FUnknown* context) noexcept { return BridgeComponentInitialize(fromComponent(self)->componentID, context); }
// Does not touch the count: the record stays valid after terminate until its last release.
CORVAN_EXPORT vst3::tresult component_terminate(void* self) noexcept { return BridgeComponentTerminate(fromComponent(self)->componentID); }
// Single-component design: kNotImplemented tells the host to use this object as controller.
CORVAN_EXPORT vst3::tresult component_getControllerClassId(void*, char*) noexcept { return vst3::kNotImplemented; }
CORVAN_EXPORT vst3::tresult component_setIoMode(void* self, int32_t mode) noexcept { return BridgeComponentSetIoMode(fromComponent(self)->componentID, mode); }
CORVAN_EXPORT int32_t component_getBusCount(void* self, int32_t type, int32_t dir) noexcept { return BridgeComponentGetBusCount(fromComponent(self)->componentID, type, dir); }
CORVAN_EXPORT vst3::tresult component_getBusInfo(void* self, int32_t type, int32_t dir, int32_t index, vst3::BusInfo* bus) noexcept { if (bus == nullptr) return vst3::kInvalidArgument; return BridgeComponentGetBusInfo(fromComponent(self)->componentID, type, dir, index, bus); }
// Neither routing struct is written, so the host has only the result to go by.
CORVAN_EXPORT vst3::tresult component_getRoutingInfo(void*, vst3::RoutingInfo*, vst3::RoutingInfo*) noexcept { return vst3::kNotImplemented; }
CORVAN_EXPORT vst3::tresult component_activateBus(void* self, int32_t type, int32_t dir, int32_t index, vst3::TBool state) noexcept { return BridgeComponentActivateBus(fromComponent(self)->componentID, type, dir, index, state); }
CORVAN_EXPORT vst3::tresult component_setActive(void* self, vst3::TBool state) noexcept { return BridgeComponentSetActive(fromComponent(self)->componentID, state); }
CORVAN_EXPORT vst3::tresult component_setState(void* self, vst3::IBStream* state) noexcept { return BridgeComponentSetState(fromComponent(self)->componentID, state); }
CORVAN_EXPORT vst3::tresult component_getState(void* self, vst3::IBStream* state) noexcept { return BridgeComponentGetState(fromComponent(self)->componentID, state); }

// IAudioProcessor.
CORVAN_EXPORT vst3::tresult audio_processor_queryInterface(void* self, const char* iid, void** object) noexcept { return queryComponent(fromAudioProcessor(self), iid, object); }
// Works on the record's one count, so a reference added through this interface may be given back
// through any other.
CORVAN_EXPORT uint32_t audio_processor_addRef(void* self) noexcept { return addRefComponent(fromAudioProcessor(self)); }
CORVAN_EXPORT uint32_t audio_processor_release(void* self) noexcept { return releaseComponent(fromAudioProcessor(self)); }
CORVAN_EXPORT vst3::tresult audio_processor_setBusArrangements(void* self, vst3::SpeakerArrangement* inputs, int32_t numIns, vst3::SpeakerArrangement* outputs, int32_t numOuts) noexcept { return BridgeAudioSetBusArrangements(fromAudioProcessor(self)->componentID, inputs, numIns, outputs, numOuts); }
CORVAN_EXPORT vst3::tresult audio_processor_getBusArrangement(void* self, int32_t dir, int32_t index, vst3::SpeakerArrangement* arrangement) noexcept { if (arrangement == nullptr) return vst3::kInvalidArgument; return BridgeAudioGetBusArrangement(fromAudioProcessor(self)->componentID, dir, index, arrangement); }
CORVAN_EXPORT vst3::tresult audio_processor_canProcessSampleSize(void* self, int32_t size) noexcept { return BridgeAudioCanProcessSampleSize(fromAudioProcessor(self)->componentID, size); }
CORVAN_EXPORT uint32_t audio_processor_getLatencySamples(void* self) noexcept { return BridgeAudioGetLatencySamples(fromAudioProcessor(self)->componentID); }
CORVAN_EXPORT vst3::tresult audio_processor_setupProcessing(void* self, vst3::ProcessSetup* setup) noexcept { return BridgeAudioSetupProcessing(fromAudioProcessor(self)->componentID, setup); }
CORVAN_EXPORT vst3::tresult audio_processor_setProcessing(void* self, vst3::TBool state) noexcept { return BridgeAudioSetProcessing(fromAudioProcessor(self)->componentID, state); }
// Called for every audio block; the slot itself only loads the id and makes one call, with no lock
// or allocation, and should stay that way.
CORVAN_EXPORT vst3::tresult audio_processor_process(void* self, vst3::ProcessData* data) noexcept { return BridgeAudioProcess(fromAudioProcessor(self)->componentID, data); }
CORVAN_EXPORT uint32_t audio_processor_getTailSamples(void* self) noexcept { return BridgeAudioGetTailSamples(fromAudioProcessor(self)->componentID); }

// IEditController.
CORVAN_EXPORT vst3::tresult edit_controller_queryInterface(void* self, const char* iid, void** object) noexcept { return queryComponent(fromEditController(self), iid, object); }
CORVAN_EXPORT uint32_t edit_controller_addRef(void* self) noexcept { return addRefComponent(fromEditController(self)); }
CORVAN_EXPORT uint32_t edit_controller_release(void* self) noexcept { return releaseComponent(fromEditController(self)); }
// The controller is the component: its own initialize and terminate have nothing to do.
CORVAN_EXPORT vst3::tresult edit_controller_initialize(void*, vst3::FUnknown*) noexcept { return vst3::kResultOk; }
// Tells the bridge nothing, so a host that terminates component and controller in turn causes one
// BridgeComponentTerminate, not two.
CORVAN_EXPORT vst3::tresult edit_controller_terminate(void*) noexcept { return vst3::kResultOk; }
CORVAN_EXPORT vst3::tresult edit_controller_setComponentState(void* self, vst3::IBStream* state) noexcept { return BridgeEditControllerSetComponentState(fromEditController(self)->componentID, state); }
CORVAN_EXPORT vst3::tresult edit_controller_setState(void* self, vst3::IBStream* state) noexcept { return BridgeEditControllerSetState(fromEditController(self)->componentID, state); }
CORVAN_EXPORT vst3::tresult edit_controller_getState(void* self, vst3::IBStream* state) noexcept { return BridgeEditControllerGetState(fromEditController(self)->componentID, state); }
CORVAN_EXPORT int32_t edit_controller_getParameterCount(void* self) noexcept { return BridgeEditControllerGetParameterCount(fromEditController(self)->componentID); }
CORVAN_EXPORT vst3::tresult edit_controller_getParameterInfo(void* self, int32_t index, vst3::ParameterInfo* info) noexcept { if (info == nullptr) return vst3::kInvalidArgument; return BridgeEditControllerGetParameterInfo(fromEditController(self)->componentID, index, info); }
// The buffer arrives without a length; VST3 fixes it as a String128, 128 characters including the
// terminator.
CORVAN_EXPORT vst3::tresult edit_controller_getParamStringByValue(void* self, uint32_t id, double value, vst3::TChar* text) noexcept { if (text == nullptr) return vst3::kInvalidArgument; return BridgeEditControllerGetParamStringByValue(fromEditController(self)->componentID, id, value, text); }
// text is the input and value the output here, the reverse of the slot above, and both are needed.
CORVAN_EXPORT vst3::tresult edit_controller_getParamValueByString(void* self, uint32_t id, vst3::TChar* text, double* value) noexcept { if (text == nullptr || value == nullptr) return vst3::kInvalidArgument; return BridgeEditControllerGetParamValueByString(fromEditController(self)->componentID, id, text, value); }
// The signature has no result code, so an id the handler does not know can only come back as some
// number.
CORVAN_EXPORT double edit_controller_normalizedParamToPlain(void* self, uint32_t id, double value) noexcept { return BridgeEditControllerNormalizedParamToPlain(fromEditController(self)->componentID, id, value); }
CORVAN_EXPORT double edit_controller_plainParamToNormalized(void* self, uint32_t id, double value) noexcept { return BridgeEditControllerPlainParamToNormalized(fromEditController(self)->componentID, id, value); }
CORVAN_EXPORT double edit_controller_getParamNormalized(void* self, uint32_t id) noexcept { return BridgeEditControllerGetParamNormalized(fromEditController(self)->componentID, id); }
CORVAN_EXPORT vst3::tresult edit_controller_setParamNormalized(void* self, uint32_t id, double value) noexcept { return BridgeEditControllerSetParamNormalized(fromEditController(self)->componentID, id, value); }
// The handler pointer is passed on without adding a reference here.
CORVAN_EXPORT vst3::tresult edit_controller_setComponentHandler(void* self, vst3::IComponentHandler* handler) noexcept { return BridgeEditControllerSetComponentHandler(fromEditController(self)->componentID, handler); }
// Only the "editor" view exists; any other name, or none, gives no view.
CORVAN_EXPORT vst3::IPlugView* edit_controller_createView(void* self, const char* name) noexcept {
  // The null test has to come first, since strcmp on a null pointer is undefined.
  if (name == nullptr || std::strcmp(name, vst3::kEditorViewType) != 0) return nullptr;
  // Passes on the controller pointer, not the record. Its table starts with the FUnknown slots, so
  // a reference added through it raises the record's count.
  return createPlugView(static_cast<vst3::FUnknown*>(self), fromEditController(self)->componentID);
}

// IMidiMapping.
CORVAN_EXPORT vst3::tresult midi_mapping_queryInterface(void* self, const char* iid, void** object) noexcept { return queryComponent(fromMIDIMapping(self), iid, object); }
CORVAN_EXPORT uint32_t midi_mapping_addRef(void* self) noexcept { return addRefComponent(fromMIDIMapping(self)); }
CORVAN_EXPORT uint32_t midi_mapping_release(void* self) noexcept { return releaseComponent(fromMIDIMapping(self)); }
CORVAN_EXPORT vst3::tresult midi_mapping_getMidiControllerAssignment(void* self, int32_t busIndex, int16_t channel, int16_t controller, uint32_t* id) noexcept {
  if (id == nullptr) return vst3::kInvalidArgument;
  // The slot does not check again that a mapping exists; queryComponent made that test when it
  // gave out the interface.
  return BridgeGetMIDIControllerAssignment(fromMIDIMapping(self)->componentID, busIndex, channel, controller, id);
}

// IUnitInfo: one root unit with the instance's one factory program list. Slots without
// program data behind them have fixed answers.
CORVAN_EXPORT vst3::tresult programs_queryInterface(void* self, const char* iid, void** object) noexcept { return queryComponent(fromProgramInfo(self), iid, object); }
// Counting goes through owner to the record, while the program queries below need only the id
// stored in the member.
CORVAN_EXPORT uint32_t programs_addRef(void* self) noexcept { return addRefComponent(fromProgramInfo(self)); }
CORVAN_EXPORT uint32_t programs_release(void* self) noexcept { return releaseComponent(fromProgramInfo(self)); }
// This 1, the fixed 0 of programs_getSelectedUnit and the test in programs_selectUnit describe the
// same single unit and must change together.
CORVAN_EXPORT int32_t programs_getUnitCount(void*) noexcept { return 1; }
CORVAN_EXPORT vst3::tresult programs_getUnitInfo(void* self, int32_t unitIndex, vst3::UnitInfo* info) noexcept { return BridgeUnitInfoGetUnitInfo(programInfoID(self), unitIndex, info); }
// The same call decides in queryComponent whether IUnitInfo is offered at all.
CORVAN_EXPORT int32_t programs_getProgramListCount(void* self) noexcept { return BridgeFactoryProgramListCount(programInfoID(self)); }
// Takes a position among the lists, whereas programs_getProgramName takes a list id; the two
// numbers are not interchangeable.
CORVAN_EXPORT vst3::tresult programs_getProgramListInfo(void* self, int32_t listIndex, vst3::ProgramListInfo* info) noexcept { return BridgeUnitInfoGetProgramListInfo(programInfoID(self), listIndex, info); }
CORVAN_EXPORT vst3::tresult programs_getProgramName(void* self, int32_t listID, int32_t programIndex, vst3::TChar* name) noexcept { return BridgeUnitInfoGetProgramName(programInfoID(self), listID, programIndex, name); }
CORVAN_EXPORT vst3::tresult programs_getProgramInfo(void*, int32_t, int32_t, const char*, vst3::TChar*) noexcept { return vst3::kResultFalse; }
CORVAN_EXPORT vst3::tresult programs_hasProgramPitchNames(void*, int32_t, int32_t) noexcept { return vst3::kResultFalse; }
CORVAN_EXPORT vst3::tresult programs_getProgramPitchName(void*, int32_t, int32_t, int16_t, vst3::TChar*) noexcept { return vst3::kResultFalse; }
CORVAN_EXPORT vst3::UnitID programs_getSelectedUnit(void*) noexcept { return 0; }
// Nothing is stored, as only the root can be selected: unit 3 is answered with kInvalidArgument
// and the selected unit remains 0.
CORVAN_EXPORT vst3::tresult programs_selectUnit(void*, vst3::UnitID unitID) noexcept { return unitID == 0 ? vst3::kResultOk : vst3::kInvalidArgument; }
CORVAN_EXPORT vst3::tresult programs_getUnitByBus(void*, vst3::MediaType, vst3::BusDirection, int32_t, int32_t, vst3::UnitID*) noexcept { return vst3::kResultFalse; }
CORVAN_EXPORT vst3::tresult programs_setUnitProgramData(void*, int32_t, int32_t, vst3::IBStream*) noexcept { return vst3::kNotImplemented; }
// clang-format on

namespace {

// One constant table shared by all records. The host calls by position, so the order is the binary
// interface: swapping component_setState and component_getState would still compile, yet send each
// call to the other. The nested braces are FUnknown inside IPluginBase inside IComponent.
constexpr vst3::IComponentVtbl componentVtbl = {
    {{component_queryInterface, component_addRef, component_release},
     component_initialize,
     component_terminate},
    component_getControllerClassId,
    component_setIoMode,
    component_getBusCount,
    component_getBusInfo,
    component_getRoutingInfo,
    component_activateBus,
    component_setActive,
    component_setState,
    component_getState,
};

// A single inner brace, because IAudioProcessor extends FUnknown directly and has no initialize or
// terminate slot.
constexpr vst3::IAudioProcessorVtbl audioProcessorVtbl = {
    {audio_processor_queryInterface, audio_processor_addRef, audio_processor_release},
    audio_processor_setBusArrangements,
    audio_processor_getBusArrangement,
    audio_processor_canProcessSampleSize,
    audio_processor_getLatencySamples,
    audio_processor_setupProcessing,
    audio_processor_setProcessing,
    audio_processor_process,
    audio_processor_getTailSamples,
};

// The two conversion slots share one signature, so the compiler would not notice them being
// exchanged.
constexpr vst3::IEditControllerVtbl editControllerVtbl = {
    {{edit_controller_queryInterface, edit_controller_addRef, edit_controller_release},
     edit_controller_initialize,
     edit_controller_terminate},
    edit_controller_setComponentState,
    edit_controller_setState,
    edit_controller_getState,
    edit_controller_getParameterCount,
    edit_controller_getParameterInfo,
    edit_controller_getParamStringByValue,
    edit_controller_getParamValueByString,
    edit_controller_normalizedParamToPlain,
    edit_controller_plainParamToNormalized,
    edit_controller_getParamNormalized,
    edit_controller_setParamNormalized,
    edit_controller_setComponentHandler,
    edit_controller_createView,
};

// Each table needs its own three FUnknown functions, because self is a different address, with a
// different route to the record, for each interface.
constexpr vst3::IMidiMappingVtbl midiMappingVtbl = {
    {midi_mapping_queryInterface, midi_mapping_addRef, midi_mapping_release},
    midi_mapping_getMidiControllerAssignment,
};

// Slots with fixed answers still have to be filled, since a host calls through them without
// testing for null.
constexpr vst3::IUnitInfoVtbl programInfoVtbl = {
    {programs_queryInterface, programs_addRef, programs_release},
    programs_getUnitCount,
    programs_getUnitInfo,
    programs_getProgramListCount,
    programs_getProgramListInfo,
    programs_getProgramName,
    programs_getProgramInfo,
    programs_hasProgramPitchNames,
    programs_getProgramPitchName,
    programs_getSelectedUnit,
    programs_selectUnit,
    programs_getUnitByBus,
    programs_setUnitProgramData,
};

}  // namespace

// The members point back into the record, so it must stay at this heap address and never be copied
// or moved.
CORVAN_EXPORT void* createComponent(uintptr_t componentID) noexcept {
  // The nothrow form turns a failed allocation into null; an exception leaving this noexcept
  // function would end the process.
  auto* component = new (std::nothrow) Component{};
  if (component == nullptr) return nullptr;
  component->lpVtbl = &componentVtbl;
  component->audioProcessor = {&audioProcessorVtbl, component};
  component->editController = {&editControllerVtbl, component};
  component->midiMapping = {&midiMappingVtbl, component};
  // Handed out only for instances with factory programs (see queryComponent).
  component->programs = {&programInfoVtbl, reinterpret_cast<vst3::IComponent*>(component),
                         componentID};
  // Relaxed is enough, as no other thread can know the record before it is returned. The 1 is the
  // caller's reference.
  component->refCount.store(1, std::memory_order_relaxed);
  // This copy serves the other four interfaces and the final BridgeReleaseComponent; the one in
  // programs serves the IUnitInfo queries.
  component->componentID = componentID;
  // Being a void pointer, it gets no conversion on the way out, so it must be the IComponent
  // address, which is the record's own.
  return component;
}
