// The Bridge… handler family: one plain C function per host-interface method. The host tables
// call them with the instance's component id (or a view or timer id) and return their result
// unchanged. Every handler is guarded: nothing it calls can unwind into the host. This header
// and tables/host_api.h are the only seam between the tables and the bridge.
#pragma once

#include <cstdint>

#include "vst3/audio_processor.h"
#include "vst3/base.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/export.h"
#include "vst3/ibstream.h"
#include "vst3/plug_view.h"
#include "vst3/unit_info.h"

namespace corvan::bridge {
// 0 never names an instance; ids are handed out from 1 and never reused.
using ComponentID = uintptr_t;
// View and timer ids: handles of the process-wide handle registry, same rules.
using HandleID = uintptr_t;
}  // namespace corvan::bridge

// clang-format off
// Factory handlers (no id). Any thread.
CORVAN_EXPORT void BridgeGetFactoryInfo(char* vendor, char* url, char* email, int32_t* flags) noexcept;
CORVAN_EXPORT int32_t BridgeCountClasses() noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeGetClassInfo(int32_t index, char* cid, int32_t* cardinality, char* category, char* name) noexcept;
// The new component object's IComponent interface holding one reference, or null.
CORVAN_EXPORT void* BridgeCreateInstance(const char* cid) noexcept;
// Called by the tables when the last host reference to the component object goes.
CORVAN_EXPORT void BridgeReleaseComponent(corvan::bridge::ComponentID id) noexcept;

// IComponent. [main thread]
CORVAN_EXPORT corvan::vst3::tresult BridgeComponentInitialize(corvan::bridge::ComponentID id, void* context) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeComponentTerminate(corvan::bridge::ComponentID id) noexcept;
CORVAN_EXPORT void BridgeComponentGetControllerClassId(corvan::bridge::ComponentID id, char* classId) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeComponentSetIoMode(corvan::bridge::ComponentID id, int32_t mode) noexcept;
CORVAN_EXPORT int32_t BridgeComponentGetBusCount(corvan::bridge::ComponentID id, int32_t mediaType, int32_t direction) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeComponentGetBusInfo(corvan::bridge::ComponentID id, int32_t mediaType, int32_t direction, int32_t index, corvan::vst3::BusInfo* bus) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeComponentActivateBus(corvan::bridge::ComponentID id, int32_t mediaType, int32_t direction, int32_t index, int32_t state) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeComponentSetActive(corvan::bridge::ComponentID id, int32_t state) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeComponentSetState(corvan::bridge::ComponentID id, corvan::vst3::IBStream* stream) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeComponentGetState(corvan::bridge::ComponentID id, corvan::vst3::IBStream* stream) noexcept;

// IAudioProcessor. BridgeAudioProcess runs on the [audio thread], the rest on the [main thread].
CORVAN_EXPORT corvan::vst3::tresult BridgeAudioSetBusArrangements(corvan::bridge::ComponentID id, corvan::vst3::SpeakerArrangement* inputs, int32_t numIns, corvan::vst3::SpeakerArrangement* outputs, int32_t numOuts) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeAudioGetBusArrangement(corvan::bridge::ComponentID id, int32_t direction, int32_t index, corvan::vst3::SpeakerArrangement* arrangement) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeAudioCanProcessSampleSize(corvan::bridge::ComponentID id, int32_t symbolicSampleSize) noexcept;
CORVAN_EXPORT uint32_t BridgeAudioGetLatencySamples(corvan::bridge::ComponentID id) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeAudioSetupProcessing(corvan::bridge::ComponentID id, corvan::vst3::ProcessSetup* setup) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeAudioSetProcessing(corvan::bridge::ComponentID id, int32_t state) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeAudioProcess(corvan::bridge::ComponentID id, corvan::vst3::ProcessData* data) noexcept;
CORVAN_EXPORT uint32_t BridgeAudioGetTailSamples(corvan::bridge::ComponentID id) noexcept;

// IEditController. [main thread]
CORVAN_EXPORT corvan::vst3::tresult BridgeEditControllerSetComponentState(corvan::bridge::ComponentID id, corvan::vst3::IBStream* stream) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeEditControllerSetState(corvan::bridge::ComponentID id, corvan::vst3::IBStream* stream) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeEditControllerGetState(corvan::bridge::ComponentID id, corvan::vst3::IBStream* stream) noexcept;
CORVAN_EXPORT int32_t BridgeEditControllerGetParameterCount(corvan::bridge::ComponentID id) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeEditControllerGetParameterInfo(corvan::bridge::ComponentID id, int32_t index, corvan::vst3::ParameterInfo* info) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeEditControllerGetParamStringByValue(corvan::bridge::ComponentID id, uint32_t parameterID, double value, corvan::vst3::TChar* text) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeEditControllerGetParamValueByString(corvan::bridge::ComponentID id, uint32_t parameterID, const corvan::vst3::TChar* text, double* value) noexcept;
CORVAN_EXPORT double BridgeEditControllerNormalizedParamToPlain(corvan::bridge::ComponentID id, uint32_t parameterID, double value) noexcept;
CORVAN_EXPORT double BridgeEditControllerPlainParamToNormalized(corvan::bridge::ComponentID id, uint32_t parameterID, double value) noexcept;
CORVAN_EXPORT double BridgeEditControllerGetParamNormalized(corvan::bridge::ComponentID id, uint32_t parameterID) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeEditControllerSetParamNormalized(corvan::bridge::ComponentID id, uint32_t parameterID, double value) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeEditControllerSetComponentHandler(corvan::bridge::ComponentID id, void* handler) noexcept;
// The new view's id, or 0; sets *scalable to 1 when the editor supports content scaling.
CORVAN_EXPORT corvan::bridge::HandleID BridgeEditControllerCreateView(corvan::bridge::ComponentID id, void* native, uint8_t* scalable) noexcept;

// IMidiMapping and IUnitInfo. [main thread]
CORVAN_EXPORT int32_t BridgeHasMIDIControllerMapping(corvan::bridge::ComponentID id) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeGetMIDIControllerAssignment(corvan::bridge::ComponentID id, int32_t busIndex, int16_t channel, int16_t controller, uint32_t* parameterID) noexcept;
CORVAN_EXPORT int32_t BridgeFactoryProgramListCount(corvan::bridge::ComponentID id) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeFactoryProgramListInfo(corvan::bridge::ComponentID id, corvan::vst3::ProgramListInfo* info) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeFactoryProgramName(corvan::bridge::ComponentID id, int32_t listID, int32_t programIndex, corvan::vst3::TChar* name) noexcept;
// The IUnitInfo slots that need the instance, with their own argument checks (a unit or list
// index other than 0, or a null record or buffer, gives kInvalidArgument). The other slots
// have fixed answers: getUnitCount 1, getProgramListCount = BridgeFactoryProgramListCount,
// getProgramInfo, hasProgramPitchNames, getProgramPitchName and getUnitByBus kResultFalse,
// getSelectedUnit 0, selectUnit kResultOk for unit 0 and kInvalidArgument otherwise,
// setUnitProgramData kNotImplemented.
CORVAN_EXPORT corvan::vst3::tresult BridgeUnitInfoGetUnitInfo(corvan::bridge::ComponentID id, int32_t unitIndex, corvan::vst3::UnitInfo* info) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeUnitInfoGetProgramListInfo(corvan::bridge::ComponentID id, int32_t listIndex, corvan::vst3::ProgramListInfo* info) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgeUnitInfoGetProgramName(corvan::bridge::ComponentID id, int32_t listID, int32_t programIndex, corvan::vst3::TChar* name) noexcept;

// IPlugView, with the view id. [UI thread]; timer ticks come from the host's run loop.
CORVAN_EXPORT void BridgePlugViewDestroy(corvan::bridge::HandleID view) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewSupportsPlatform(corvan::bridge::HandleID view, const char* type) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewAttach(corvan::bridge::HandleID view, uintptr_t parent, const char* type) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewRemove(corvan::bridge::HandleID view) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewGetSize(corvan::bridge::HandleID view, corvan::vst3::ViewRect* rect) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewResize(corvan::bridge::HandleID view, corvan::vst3::ViewRect* rect) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewCanResize(corvan::bridge::HandleID view) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewConstrainSize(corvan::bridge::HandleID view, corvan::vst3::ViewRect* rect) noexcept;
CORVAN_EXPORT void BridgePlugViewTimerTick(corvan::bridge::HandleID timer) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewWheel(corvan::bridge::HandleID view, float distance) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewKey(corvan::bridge::HandleID view, int16_t character, int16_t keyCode, int16_t modifiers, uint8_t down) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewFocus(corvan::bridge::HandleID view, uint8_t focused) noexcept;
CORVAN_EXPORT corvan::vst3::tresult BridgePlugViewScale(corvan::bridge::HandleID view, float factor) noexcept;
// clang-format on
