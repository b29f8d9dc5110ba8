// The extended class record of IPluginFactory2, which a factory may offer beside the basic
// one. Declared here for the host side only: the tool reads it from foreign bundles when they
// offer it, and our own factory does not.
#pragma once

#include "vst3/plugin_base.h"

namespace tovra::tool {

namespace vst3 = corvan::vst3;

struct PClassInfo2 {
  vst3::TUID cid;
  vst3::int32 cardinality;
  vst3::char8 category[32];
  vst3::char8 name[64];
  vst3::uint32 classFlags;
  vst3::char8 subCategories[128];
  vst3::char8 vendor[64];
  vst3::char8 version[64];
  vst3::char8 sdkVersion[64];
};
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4);
static_assert(offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);

// IPluginFactory2: the IPluginFactory slots, then getClassInfo2 at slot 7. [any thread]
struct IPluginFactory2Vtbl {
  vst3::IPluginFactoryVtbl factory;
  vst3::tresult (*getClassInfo2)(void* self, vst3::int32 index, PClassInfo2* info);
};
static_assert(sizeof(IPluginFactory2Vtbl) == 8 * sizeof(void*));

struct IPluginFactory2 {
  const IPluginFactory2Vtbl* vtbl;
};

// The interface version the declarations under src/vst3/ follow.
inline constexpr const char* kSdkVersion = "VST 3.7.14";

}  // namespace tovra::tool
