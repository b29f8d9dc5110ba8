// A host plug frame with a run loop: it counts its references, records resize requests and
// registered timers, fires timers on demand, can refuse registration or offer no run loop, and
// can run a test's code (for example a release of the view) from inside resizeView. Its loop
// refuses descriptor watches (as Ardour's does) unless told to service them, and then it can run
// as a loop that wakes only on descriptors (as the VST3 SDK's editor host does).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vst3/plug_view.h"

namespace corvan::testing {

class FakePlugFrame {
 public:
  enum class RunLoop { Offered, Absent };

  struct Registration {
    vst3::ITimerHandler* handler = nullptr;
    uint64_t milliseconds = 0;
  };
  enum class Descriptors { Refused, Serviced };
  struct Watch {
    vst3::IEventHandler* handler = nullptr;
    int fd = -1;
  };

  explicit FakePlugFrame(RunLoop runLoop = RunLoop::Offered);
  FakePlugFrame(const FakePlugFrame&) = delete;
  FakePlugFrame& operator=(const FakePlugFrame&) = delete;

  // The IPlugFrame pointer a host passes to setFrame.
  vst3::IPlugFrame* frame() { return &frame_; }

  // References taken beyond the test's own, starting at 0.
  int32_t frameReferences() const { return frameReferences_.load(); }
  int32_t loopReferences() const { return loopReferences_.load(); }

  // Timers registered and not yet unregistered, in registration order.
  const std::vector<Registration>& timers() const { return timers_; }
  // Calls onTimer of the timer at `index` of timers(), and of every one, on a copy of the
  // list, since a tick may unregister timers.
  void fire(size_t index);
  void fireAll();

  // Watches registered and not yet unregistered, in registration order.
  const std::vector<Watch>& watches() const { return watches_; }
  // One round of a loop that wakes only on descriptors: waits up to `timeout` for a watched
  // descriptor to be readable, tells each readable one's handler, and then, only if one was
  // ready, fires every timer. False when none was ready.
  bool serviceDescriptors(std::chrono::milliseconds timeout);
  Descriptors descriptors = Descriptors::Refused;

  // What happened, in order: "resizeView", "registerTimer", "unregisterTimer",
  // "registerEventHandler", "unregisterEventHandler", "frame.release", "loop.release".
  std::vector<std::string> events;
  std::vector<vst3::ViewRect> resizeRequests;
  vst3::tresult resizeAnswer = vst3::kResultOk;
  // Runs inside resizeView, after the request is recorded.
  std::function<void(vst3::IPlugView* view, vst3::ViewRect* size)> duringResize;
  bool refuseTimers = false;
  // Runs inside registerTimer, before the registration is answered.
  std::function<void()> duringRegisterTimer;
  int registerCalls = 0;

 private:
  struct Frame : vst3::IPlugFrame {
    FakePlugFrame* owner;
  };
  struct Loop : vst3::IRunLoop {
    FakePlugFrame* owner;
  };
  static vst3::tresult frameQueryInterface(void* self, const vst3::TUID iid, void** object);
  static uint32_t frameAddRef(void* self);
  static uint32_t frameRelease(void* self);
  static vst3::tresult resizeView(void* self, vst3::IPlugView* view, vst3::ViewRect* size);
  static vst3::tresult loopQueryInterface(void* self, const vst3::TUID iid, void** object);
  static uint32_t loopAddRef(void* self);
  static uint32_t loopRelease(void* self);
  static vst3::tresult registerEventHandler(void* self, vst3::IEventHandler* handler, int fd);
  static vst3::tresult unregisterEventHandler(void* self, vst3::IEventHandler* handler);
  static vst3::tresult registerTimer(void* self, vst3::ITimerHandler* handler, uint64_t interval);
  static vst3::tresult unregisterTimer(void* self, vst3::ITimerHandler* handler);

  static const vst3::IPlugFrameVtbl frameTable;
  static const vst3::IRunLoopVtbl loopTable;

  Frame frame_;
  Loop loop_;
  bool offersLoop_;
  std::atomic<int32_t> frameReferences_{0};
  std::atomic<int32_t> loopReferences_{0};
  std::vector<Registration> timers_;
  std::vector<Watch> watches_;
};

}  // namespace corvan::testing
