// IUnitInfo with the unit and program-list records.
#pragma once

#include "vst3/base.h"
#include "vst3/ibstream.h"

namespace corvan::vst3 {

// Declares the table through which a host walks a plug-in's units and program lists. Counts come
// first, then records fetched by index. A UnitInfo names its parent through parentUnitId and its
// ProgramListInfo through programListId; that list's id, with an index below programCount, then
// selects a program in the name and attribute calls.
inline constexpr Uid kIUnitInfoIid = Uid::FromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
inline constexpr Uid kIUnitHandlerIid =
    Uid::FromWords(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);

inline constexpr int32 kAllProgramInvalid = -1;

struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};
// The 128 two-byte characters of name take 256 bytes, so programListId lands at 4 + 4 + 256 = 264.
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, programListId) == 264);

struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  int32 programCount;
};
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260);

// IUnitInfo. [main thread] for every slot.
struct IUnitInfoVtbl {
  FUnknownVtbl unknown;
  int32 (*getUnitCount)(void* self);
  tresult (*getUnitInfo)(void* self, int32 unitIndex, UnitInfo* info);
  int32 (*getProgramListCount)(void* self);
  tresult (*getProgramListInfo)(void* self, int32 listIndex, ProgramListInfo* info);
  tresult (*getProgramName)(void* self, ProgramListID listId, int32 programIndex, TChar* name);
  tresult (*getProgramInfo)(void* self, ProgramListID listId, int32 programIndex,
                            const char* attributeId, TChar* attributeValue);
  tresult (*hasProgramPitchNames)(void* self, ProgramListID listId, int32 programIndex);
  tresult (*getProgramPitchName)(void* self, ProgramListID listId, int32 programIndex,
                                 int16 midiPitch, TChar* name);
  UnitID (*getSelectedUnit)(void* self);
  tresult (*selectUnit)(void* self, UnitID unitId);
  tresult (*getUnitByBus)(void* self, MediaType type, BusDirection dir, int32 busIndex,
                          int32 channel, UnitID* unitId);
  tresult (*setUnitProgramData)(void* self, int32 listOrUnitId, int32 programIndex, IBStream* data);
};
static_assert(sizeof(IUnitInfoVtbl) == 15 * sizeof(void*));
// Three FUnknown slots and four methods precede getProgramName, hence index 7. Pinning this slot
// and the last one catches a method moved across them, which leaves the total size unchanged.
static_assert(offsetof(IUnitInfoVtbl, getProgramName) == 7 * sizeof(void*));
static_assert(offsetof(IUnitInfoVtbl, setUnitProgramData) == 14 * sizeof(void*));

struct IUnitInfo {
  const IUnitInfoVtbl* vtbl;
};

}  // namespace corvan::vst3
