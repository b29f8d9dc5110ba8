// IParameterChanges and IParamValueQueue: a block's automation as the host hands it over.
#pragma once

#include "vst3/base.h"

namespace corvan::vst3 {

inline constexpr Uid kIParameterChangesIid =
    Uid::FromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr Uid kIParamValueQueueIid =
    Uid::FromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

// One parameter's points within a block. [audio thread] during process.
struct IParamValueQueueVtbl {
  FUnknownVtbl unknown;
  ParamID (*getParameterId)(void* self);
  int32 (*getPointCount)(void* self);
  tresult (*getPoint)(void* self, int32 index, int32* sampleOffset, ParamValue* value);
  tresult (*addPoint)(void* self, int32 sampleOffset, ParamValue value, int32* index);
};
static_assert(sizeof(IParamValueQueueVtbl) == 7 * sizeof(void*));

struct IParamValueQueue {
  const IParamValueQueueVtbl* vtbl;
};

// [audio thread] during process. Queues belong to the host and live for the call.
struct IParameterChangesVtbl {
  FUnknownVtbl unknown;
  int32 (*getParameterCount)(void* self);
  IParamValueQueue* (*getParameterData)(void* self, int32 index);
  // The id is passed by pointer (a const reference in the published declaration).
  IParamValueQueue* (*addParameterData)(void* self, const ParamID* id, int32* index);
};
static_assert(sizeof(IParameterChangesVtbl) == 6 * sizeof(void*));

struct IParameterChanges {
  const IParameterChangesVtbl* vtbl;
};

}  // namespace corvan::vst3
