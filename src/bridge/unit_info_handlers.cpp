// Handlers behind the IUnitInfo slots that need the instance: one root unit carrying the
// factory-program list. The remaining slots have fixed answers that the tables give
// themselves. Results: 0 kResultOk, 1 kResultFalse, 2 kInvalidArgument.
#include "bridge/guard.h"
#include "bridge/handlers.h"

namespace vst3 = corvan::vst3;
using corvan::bridge::ComponentID;

// The root unit is described from the factory program list: its name and programListId are copied
// from what BridgeFactoryProgramListInfo reports, so the two answers agree.
vst3::tresult BridgeUnitInfoGetUnitInfo(ComponentID id, int32_t unitIndex,
                                        vst3::UnitInfo* info) noexcept {
  return corvan::bridge::recoverPanicResult("BridgeUnitInfoGetUnitInfo", [&] {
    if (unitIndex != 0 || info == nullptr) return vst3::kInvalidArgument;
    vst3::ProgramListInfo list{};
    // Asked before *info is written: when the list cannot be had, the host's struct keeps its old
    // content and the caller gets that call's own result code.
    if (vst3::tresult result = BridgeFactoryProgramListInfo(id, &list); result != vst3::kResultOk) {
      return result;
    }
    *info = vst3::UnitInfo{};
    info->id = vst3::kRootUnitId;
    info->parentUnitId = vst3::kNoParentUnitId;
    static_assert(sizeof(info->name) == sizeof(list.name));
    // Copies all 128 units, terminator included; the assertion above stops the build if only one
    // of the two arrays changes size.
    for (size_t unit = 0; unit < 128; ++unit) info->name[unit] = list.name[unit];
    info->programListId = list.id;
    return vst3::kResultOk;
  });
}

vst3::tresult BridgeUnitInfoGetProgramListInfo(ComponentID id, int32_t listIndex,
                                               vst3::ProgramListInfo* info) noexcept {
  return corvan::bridge::recoverPanicResult("BridgeUnitInfoGetProgramListInfo", [&] {
    // Index 0 is the only list, matching the single root unit.
    if (listIndex != 0 || info == nullptr) return vst3::kInvalidArgument;
    return BridgeFactoryProgramListInfo(id, info);
  });
}

vst3::tresult BridgeUnitInfoGetProgramName(ComponentID id, int32_t listID, int32_t programIndex,
                                           vst3::TChar* name) noexcept {
  return corvan::bridge::recoverPanicResult("BridgeUnitInfoGetProgramName", [&] {
    if (name == nullptr) return vst3::kInvalidArgument;
    // Only the null buffer is rejected here; listID and programIndex are passed on unchecked, and
    // the callee's result is returned as it is.
    return BridgeFactoryProgramName(id, listID, programIndex, name);
  });
}
