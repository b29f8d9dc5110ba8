// A host component handler that counts its references and records every call, with or
// without the IComponentHandler2 interface.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "vst3/edit_controller.h"
#include "vst3/plug_view.h"

namespace corvan::testing {

class FakeComponentHandler {
 public:
  enum class Second { Absent, Offered };

  struct Call {
    std::string method;  // "beginEdit", "performEdit", "endEdit", "restartComponent", "setDirty"
    uint32_t id = 0;
    double value = 0;
    int32_t flags = 0;
  };

  explicit FakeComponentHandler(Second second = Second::Absent);

  // The IComponentHandler pointer a host would pass to setComponentHandler.
  vst3::IComponentHandler* handler() { return &primary_; }

  // References taken beyond the test's own (starts at 0), over both interfaces.
  int32_t references() const { return references_.load(); }
  std::vector<Call> calls() const;

  // The result every edit and restart call answers.
  vst3::tresult answer = vst3::kResultOk;
  // Runs inside every host call, after it is recorded (a test fails re-entrant calls there).
  std::function<void(const Call&)> duringCall;
  // When set, queryInterface answers IRunLoop with this loop (one reference taken from it),
  // as hosts do whose handler carries the run loop.
  vst3::IRunLoop* runLoop = nullptr;

 private:
  struct Primary : vst3::IComponentHandler {
    FakeComponentHandler* owner;
  };
  struct SecondInterface : vst3::IComponentHandler2 {
    FakeComponentHandler* owner;
  };
  static vst3::tresult queryInterface(void* self, const vst3::TUID iid, void** object);
  static uint32_t addRef(void* self);
  static uint32_t release(void* self);
  static FakeComponentHandler* ownerOf(void* self);
  void record(Call call);

  static const vst3::IComponentHandlerVtbl primaryTable;
  static const vst3::IComponentHandler2Vtbl secondTable;

  Primary primary_;
  SecondInterface second_;
  bool offersSecond_;
  std::atomic<int32_t> references_{0};
  mutable std::mutex callsMu_;  // guards calls_; taken by the host calls and by calls()
  std::vector<Call> calls_;
};

}  // namespace corvan::testing
