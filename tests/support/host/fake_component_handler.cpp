// The recording fake component handler's tables and reference counting.
#include "support/host/fake_component_handler.h"

#include <cstddef>

namespace corvan::testing {

// Plays the host side of the VST3 handler interfaces with hand-built records, each a function
// table pointer plus a pointer back to the object. A call arrives with such a record as self,
// ownerOf finds the object, and the table entry records the call and returns the configured
// answer. Both records share one reference count.
FakeComponentHandler::FakeComponentHandler(Second second)
    : primary_{{&primaryTable}, this},
      second_{{&secondTable}, this},
      offersSecond_(second == Second::Offered) {}

FakeComponentHandler* FakeComponentHandler::ownerOf(void* self) {
  // Both interface records are a table pointer followed by the owner, laid out alike.
  static_assert(sizeof(Primary) == sizeof(SecondInterface));
  return static_cast<Primary*>(self)->owner;
}

vst3::tresult FakeComponentHandler::queryInterface(void* self, const vst3::TUID iid,
                                                   void** object) {
  FakeComponentHandler* owner = ownerOf(self);
  if (vst3::kFUnknownIid.Matches(iid) || vst3::kIComponentHandlerIid.Matches(iid)) {
    *object = &owner->primary_;
  } else if (owner->offersSecond_ && vst3::kIComponentHandler2Iid.Matches(iid)) {
    *object = &owner->second_;
  } else if (owner->runLoop != nullptr && vst3::kIRunLoopIid.Matches(iid)) {
    // The run loop counts its own references, so this branch returns before the handler's count is
    // raised.
    owner->runLoop->vtbl->unknown.addRef(owner->runLoop);
    *object = owner->runLoop;
    return vst3::kResultOk;
  } else {
    *object = nullptr;
    return vst3::kNoInterface;
  }
  owner->references_.fetch_add(1);
  return vst3::kResultOk;
}

uint32_t FakeComponentHandler::addRef(void* self) {
  return static_cast<uint32_t>(ownerOf(self)->references_.fetch_add(1) + 1);
}

// Reaching zero destroys nothing; the count is only reported, and the object's lifetime stays with
// its creator.
uint32_t FakeComponentHandler::release(void* self) {
  return static_cast<uint32_t>(ownerOf(self)->references_.fetch_sub(1) - 1);
}

void FakeComponentHandler::record(Call call) {
  {
    std::lock_guard lock(callsMu_);
    calls_.push_back(call);
  }
  // Called after the lock is released, so the callback may use calls() without deadlocking on
  // callsMu_.
  if (duringCall) duringCall(call);
}

std::vector<FakeComponentHandler::Call> FakeComponentHandler::calls() const {
  // Returns a copy taken under the lock, so later calls do not change it.
  std::lock_guard lock(callsMu_);
  return calls_;
}

// The entries are positional and must follow the order of the interface's methods.
const vst3::IComponentHandlerVtbl FakeComponentHandler::primaryTable = {
    {queryInterface, addRef, release},
    [](void* self, vst3::ParamID id) {
      ownerOf(self)->record({"beginEdit", id, 0, 0});
      // Read after record returns, so a duringCall callback can still change the answer to this
      // very call.
      return ownerOf(self)->answer;
    },
    [](void* self, vst3::ParamID id, vst3::ParamValue value) {
      ownerOf(self)->record({"performEdit", id, value, 0});
      return ownerOf(self)->answer;
    },
    [](void* self, vst3::ParamID id) {
      ownerOf(self)->record({"endEdit", id, 0, 0});
      return ownerOf(self)->answer;
    },
    [](void* self, vst3::int32 flags) {
      ownerOf(self)->record({"restartComponent", 0, 0, flags});
      return ownerOf(self)->answer;
    },
};

const vst3::IComponentHandler2Vtbl FakeComponentHandler::secondTable = {
    {queryInterface, addRef, release},
    [](void* self, vst3::TBool state) {
      ownerOf(self)->record({"setDirty", 0, 0, state});
      return ownerOf(self)->answer;
    },
    [](void* self, vst3::FIDString) {
      // The requested view name is not recorded, only the fact of the call.
      ownerOf(self)->record({"requestOpenEditor", 0, 0, 0});
      return ownerOf(self)->answer;
    },
    [](void* self) {
      ownerOf(self)->record({"startGroupEdit", 0, 0, 0});
      return ownerOf(self)->answer;
    },
    [](void* self) {
      ownerOf(self)->record({"finishGroupEdit", 0, 0, 0});
      return ownerOf(self)->answer;
    },
};

}  // namespace corvan::testing
