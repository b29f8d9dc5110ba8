// IEditController, IMidiMapping, the host's IComponentHandler(2) and the parameter record.
#pragma once

#include "vst3/base.h"
#include "vst3/ibstream.h"
#include "vst3/plugin_base.h"

namespace corvan::vst3 {

inline constexpr Uid kIEditControllerIid =
    Uid::FromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr Uid kIEditController2Iid =
    Uid::FromWords(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
inline constexpr Uid kIMidiMappingIid =
    Uid::FromWords(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
inline constexpr Uid kIComponentHandlerIid =
    Uid::FromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr Uid kIComponentHandler2Iid =
    Uid::FromWords(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
inline constexpr Uid kIConnectionPointIid =
    Uid::FromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
inline constexpr Uid kIHostApplicationIid =
    Uid::FromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

inline constexpr ParamID kNoParamId = 0xFFFFFFFFu;
inline constexpr UnitID kRootUnitId = 0;
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

// IComponentHandler::restartComponent flags.
inline constexpr int32 kReloadComponent = 1;
inline constexpr int32 kIoChanged = 2;
inline constexpr int32 kParamValuesChanged = 4;
inline constexpr int32 kLatencyChanged = 8;
inline constexpr int32 kParamTitlesChanged = 16;
inline constexpr int32 kMidiCCAssignmentChanged = 32;

// MIDI pseudo controller numbers above the 7-bit range.
inline constexpr CtrlNumber kAfterTouch = 128;
inline constexpr CtrlNumber kPitchBend = 129;
inline constexpr CtrlNumber kCountCtrlNumber = 130;
inline constexpr CtrlNumber kCtrlProgramChange = 130;

struct ParameterInfo {
  static constexpr int32 kNoFlags = 0;
  static constexpr int32 kCanAutomate = 1;
  static constexpr int32 kIsReadOnly = 2;
  static constexpr int32 kIsWrapAround = 4;
  static constexpr int32 kIsList = 8;
  static constexpr int32 kIsHidden = 16;
  static constexpr int32 kIsProgramChange = 0x8000;
  static constexpr int32 kIsBypass = 0x10000;

  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  int32 stepCount;
  ParamValue defaultNormalizedValue;  // lands on 776 with no padding
  UnitID unitId;
  int32 flags;
};
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, units) == 516);
static_assert(offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, flags) == 788);

struct IPlugView;
struct IComponentHandler;

// IEditController. [main thread] for every slot.
struct IEditControllerVtbl {
  IPluginBaseVtbl base;
  tresult (*setComponentState)(void* self, IBStream* state);
  tresult (*setState)(void* self, IBStream* state);
  tresult (*getState)(void* self, IBStream* state);
  int32 (*getParameterCount)(void* self);
  tresult (*getParameterInfo)(void* self, int32 paramIndex, ParameterInfo* info);
  tresult (*getParamStringByValue)(void* self, ParamID id, ParamValue valueNormalized,
                                   TChar* string);
  tresult (*getParamValueByString)(void* self, ParamID id, TChar* string,
                                   ParamValue* valueNormalized);
  ParamValue (*normalizedParamToPlain)(void* self, ParamID id, ParamValue valueNormalized);
  ParamValue (*plainParamToNormalized)(void* self, ParamID id, ParamValue plainValue);
  ParamValue (*getParamNormalized)(void* self, ParamID id);
  tresult (*setParamNormalized)(void* self, ParamID id, ParamValue value);
  // The plug-in keeps one reference to the handler while it holds it.
  tresult (*setComponentHandler)(void* self, IComponentHandler* handler);
  // A new view holding one reference for the caller, or null.
  IPlugView* (*createView)(void* self, FIDString name);
};
static_assert(sizeof(IEditControllerVtbl) == 18 * sizeof(void*));
static_assert(offsetof(IEditControllerVtbl, setComponentState) == 5 * sizeof(void*));
static_assert(offsetof(IEditControllerVtbl, normalizedParamToPlain) == 12 * sizeof(void*));
static_assert(offsetof(IEditControllerVtbl, createView) == 17 * sizeof(void*));

struct IEditController {
  const IEditControllerVtbl* vtbl;
};

// IMidiMapping. [main thread]
struct IMidiMappingVtbl {
  FUnknownVtbl unknown;
  tresult (*getMidiControllerAssignment)(void* self, int32 busIndex, int16 channel,
                                         CtrlNumber midiControllerNumber, ParamID* id);
};
static_assert(sizeof(IMidiMappingVtbl) == 4 * sizeof(void*));

struct IMidiMapping {
  const IMidiMappingVtbl* vtbl;
};

// The host's component handler. Edits may be announced from whichever thread makes them
// (the editor's UI thread, the controller's main thread).
struct IComponentHandlerVtbl {
  FUnknownVtbl unknown;
  tresult (*beginEdit)(void* self, ParamID id);
  tresult (*performEdit)(void* self, ParamID id, ParamValue valueNormalized);
  tresult (*endEdit)(void* self, ParamID id);
  tresult (*restartComponent)(void* self, int32 flags);
};
static_assert(sizeof(IComponentHandlerVtbl) == 7 * sizeof(void*));

struct IComponentHandler {
  const IComponentHandlerVtbl* vtbl;
};

// The optional second interface of the host's component handler. [main thread]
struct IComponentHandler2Vtbl {
  FUnknownVtbl unknown;
  tresult (*setDirty)(void* self, TBool state);
  tresult (*requestOpenEditor)(void* self, FIDString name);
  tresult (*startGroupEdit)(void* self);
  tresult (*finishGroupEdit)(void* self);
};
static_assert(sizeof(IComponentHandler2Vtbl) == 7 * sizeof(void*));

struct IComponentHandler2 {
  const IComponentHandler2Vtbl* vtbl;
};

// The host context passed to initialize may offer IHostApplication. [main thread]
struct IHostApplicationVtbl {
  FUnknownVtbl unknown;
  tresult (*getName)(void* self, TChar* name);
  tresult (*createInstance)(void* self, char* cid, char* iid, void** object);
};
static_assert(sizeof(IHostApplicationVtbl) == 5 * sizeof(void*));

}  // namespace corvan::vst3
