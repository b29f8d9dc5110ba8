// IComponent with the bus records and constants it uses.
#pragma once

#include "vst3/base.h"
#include "vst3/ibstream.h"
#include "vst3/plugin_base.h"

namespace corvan::vst3 {

inline constexpr Uid kIComponentIid =
    Uid::FromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

inline constexpr MediaType kAudio = 0;
inline constexpr MediaType kEvent = 1;
inline constexpr BusDirection kInput = 0;
inline constexpr BusDirection kOutput = 1;
inline constexpr BusType kMain = 0;
inline constexpr BusType kAux = 1;
inline constexpr IoMode kSimple = 0;
inline constexpr IoMode kAdvanced = 1;
inline constexpr IoMode kOfflineProcessing = 2;

struct BusInfo {
  static constexpr uint32 kDefaultActive = 1;
  static constexpr uint32 kIsControlVoltage = 2;

  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};
static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268);
static_assert(offsetof(BusInfo, flags) == 272);

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;
};
static_assert(sizeof(RoutingInfo) == 12);

// IComponent. [main thread] for every slot; TBool arguments are one byte.
struct IComponentVtbl {
  IPluginBaseVtbl base;
  tresult (*getControllerClassId)(void* self, char* classId);
  tresult (*setIoMode)(void* self, IoMode mode);
  int32 (*getBusCount)(void* self, MediaType type, BusDirection dir);
  tresult (*getBusInfo)(void* self, MediaType type, BusDirection dir, int32 index, BusInfo* bus);
  tresult (*getRoutingInfo)(void* self, RoutingInfo* inInfo, RoutingInfo* outInfo);
  tresult (*activateBus)(void* self, MediaType type, BusDirection dir, int32 index, TBool state);
  tresult (*setActive)(void* self, TBool state);
  // The stream belongs to the host and is valid only during the call.
  tresult (*setState)(void* self, IBStream* state);
  tresult (*getState)(void* self, IBStream* state);
};
static_assert(sizeof(IComponentVtbl) == 14 * sizeof(void*));
static_assert(offsetof(IComponentVtbl, getControllerClassId) == 5 * sizeof(void*));
static_assert(offsetof(IComponentVtbl, setActive) == 11 * sizeof(void*));
static_assert(offsetof(IComponentVtbl, getState) == 13 * sizeof(void*));

struct IComponent {
  const IComponentVtbl* vtbl;
};

}  // namespace corvan::vst3
