// IPluginBase and IPluginFactory with the factory's records and constants.
#pragma once

#include "vst3/base.h"

namespace corvan::vst3 {

inline constexpr Uid kIPluginBaseIid =
    Uid::FromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr Uid kIPluginFactoryIid =
    Uid::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
inline constexpr Uid kIPluginFactory2Iid =
    Uid::FromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr Uid kIPluginFactory3Iid =
    Uid::FromWords(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

// Slots 3-4 shared by IComponent and IEditController. [main thread]
struct IPluginBaseVtbl {
  FUnknownVtbl unknown;
  tresult (*initialize)(void* self, FUnknown* context);
  tresult (*terminate)(void* self);
};
static_assert(sizeof(IPluginBaseVtbl) == 5 * sizeof(void*));

struct PFactoryInfo {
  static constexpr int32 kNoFlags = 0;
  static constexpr int32 kClassesDiscardable = 1;
  static constexpr int32 kLicenseCheck = 2;
  static constexpr int32 kComponentNonDiscardable = 8;
  static constexpr int32 kUnicode = 16;
  static constexpr int kNameSize = 64;
  static constexpr int kURLSize = 256;
  static constexpr int kEmailSize = 128;

  char8 vendor[kNameSize];
  char8 url[kURLSize];
  char8 email[kEmailSize];
  int32 flags;
};
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320);
static_assert(offsetof(PFactoryInfo, flags) == 448);

struct PClassInfo {
  static constexpr int32 kManyInstances = 0x7FFFFFFF;
  static constexpr int kCategorySize = 32;
  static constexpr int kNameSize = 64;

  TUID cid;
  int32 cardinality;
  char8 category[kCategorySize];
  char8 name[kNameSize];
};
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4);
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20);
static_assert(offsetof(PClassInfo, name) == 52);

inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";

// IPluginFactory. Every slot may be called from any thread; the host owns the records it
// passes. createInstance's identifiers are 16-byte TUIDs typed as strings.
struct IPluginFactoryVtbl {
  FUnknownVtbl unknown;
  // Fills the vendor record; the caller passes a non-null record.
  tresult (*getFactoryInfo)(void* self, PFactoryInfo* info);
  int32 (*countClasses)(void* self);
  // kResultOk for a registered index, kResultFalse (record all zero) otherwise.
  tresult (*getClassInfo)(void* self, int32 index, PClassInfo* info);
  // On success *object holds one reference for the caller.
  tresult (*createInstance)(void* self, FIDString cid, FIDString iid, void** object);
};
static_assert(sizeof(IPluginFactoryVtbl) == 7 * sizeof(void*));
static_assert(offsetof(IPluginFactoryVtbl, createInstance) == 6 * sizeof(void*));

struct IPluginFactory {
  const IPluginFactoryVtbl* vtbl;
};

}  // namespace corvan::vst3
