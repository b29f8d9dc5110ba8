// The fake plug frame and run loop: resize records, timer registration and firing.
#include "support/view/fake_plug_frame.h"

#include <poll.h>

#include <algorithm>

namespace corvan::testing {

// Two C-style COM objects, the frame and its run loop, are built here on static function tables
// and live inside one FakePlugFrame. Every table call arrives with a `self` that points at one of
// the two embedded structs, whose `owner` leads back to the fake holding the counts, events and
// lists. Code under test starts from the frame, queries it for the run loop and registers timers
// or watches there; the test then drives them through fire, fireAll or serviceDescriptors. The
// reference counts are bookkeeping only: reaching zero frees nothing, so the test owns the fake
// and must keep it alive while pointers to it are in use.
const vst3::IPlugFrameVtbl FakePlugFrame::frameTable = {
    {frameQueryInterface, frameAddRef, frameRelease},
    resizeView,
};

const vst3::IRunLoopVtbl FakePlugFrame::loopTable = {
    {loopQueryInterface, loopAddRef, loopRelease},
    registerEventHandler,
    unregisterEventHandler,
    registerTimer,
    unregisterTimer,
};

FakePlugFrame::FakePlugFrame(RunLoop runLoop) : offersLoop_(runLoop == RunLoop::Offered) {
  // The tables and the owner pointers store addresses inside this very object, which is why the
  // class cannot be copied.
  frame_.vtbl = &frameTable;
  frame_.owner = this;
  loop_.vtbl = &loopTable;
  loop_.owner = this;
}

void FakePlugFrame::fire(size_t index) {
  // An index past the end is ignored, so a test may fire a timer that is already gone.
  if (index >= timers_.size()) return;
  // The pointer is taken out first because the tick may unregister itself and erase this element.
  vst3::ITimerHandler* handler = timers_[index].handler;
  handler->vtbl->onTimer(handler);
}

void FakePlugFrame::fireAll() {
  // Timers that a tick registers are missing from this copy, so they first fire in the next round.
  std::vector<Registration> registered = timers_;
  for (const Registration& timer : registered) {
    // A timer unregistered by an earlier tick of this round is not fired.
    bool still = std::any_of(timers_.begin(), timers_.end(), [&](const Registration& other) {
      // Only the pointer is compared, and it is not followed until a match is found, since
      // unregistering may have dropped the handler's last reference.
      return other.handler == timer.handler;
    });
    if (still) timer.handler->vtbl->onTimer(timer.handler);
  }
}

vst3::tresult FakePlugFrame::frameQueryInterface(void* self, const vst3::TUID iid, void** object) {
  FakePlugFrame* owner = static_cast<Frame*>(self)->owner;
  *object = nullptr;
  if (vst3::kFUnknownIid.Matches(iid) || vst3::kIPlugFrameIid.Matches(iid)) {
    *object = self;
    ++owner->frameReferences_;
    return vst3::kResultOk;
  }
  // This is the way from the frame to the loop. The loop's own count goes up, because the pointer
  // handed out is later released through loopRelease.
  if (vst3::kIRunLoopIid.Matches(iid) && owner->offersLoop_) {
    *object = &owner->loop_;
    ++owner->loopReferences_;
    return vst3::kResultOk;
  }
  return vst3::kNoInterface;
}

uint32_t FakePlugFrame::frameAddRef(void* self) {
  return static_cast<uint32_t>(++static_cast<Frame*>(self)->owner->frameReferences_);
}

uint32_t FakePlugFrame::frameRelease(void* self) {
  FakePlugFrame* owner = static_cast<Frame*>(self)->owner;
  owner->events.push_back("frame.release");
  // An extra release is not stopped: from 0 the count goes to -1, which frameReferences() reports,
  // while the caller receives 4294967295.
  return static_cast<uint32_t>(--owner->frameReferences_);
}

vst3::tresult FakePlugFrame::resizeView(void* self, vst3::IPlugView* view, vst3::ViewRect* size) {
  FakePlugFrame* owner = static_cast<Frame*>(self)->owner;
  owner->events.push_back("resizeView");
  // The rectangle is copied before the hook runs, so a hook that changes *size does not alter the
  // record.
  owner->resizeRequests.push_back(*size);
  if (owner->duringResize) owner->duringResize(view, size);
  // Read after the hook, so duringResize can still choose the answer.
  return owner->resizeAnswer;
}

vst3::tresult FakePlugFrame::loopQueryInterface(void* self, const vst3::TUID iid, void** object) {
  FakePlugFrame* owner = static_cast<Loop*>(self)->owner;
  *object = nullptr;
  // The loop does not answer for the frame's interface, so there is no way back from it to the
  // frame.
  if (vst3::kFUnknownIid.Matches(iid) || vst3::kIRunLoopIid.Matches(iid)) {
    *object = self;
    ++owner->loopReferences_;
    return vst3::kResultOk;
  }
  return vst3::kNoInterface;
}

uint32_t FakePlugFrame::loopAddRef(void* self) {
  return static_cast<uint32_t>(++static_cast<Loop*>(self)->owner->loopReferences_);
}

uint32_t FakePlugFrame::loopRelease(void* self) {
  FakePlugFrame* owner = static_cast<Loop*>(self)->owner;
  owner->events.push_back("loop.release");
  return static_cast<uint32_t>(--owner->loopReferences_);
}

// Like a host, the loop holds a reference to every watch until it is unregistered.
vst3::tresult FakePlugFrame::registerEventHandler(void* self, vst3::IEventHandler* handler,
                                                  int fd) {
  FakePlugFrame* owner = static_cast<Loop*>(self)->owner;
  owner->events.push_back("registerEventHandler");
  // A refused call is still listed in events but takes no reference, so the caller has nothing to
  // unregister.
  if (owner->descriptors == Descriptors::Refused) return vst3::kNotImplemented;
  handler->vtbl->unknown.addRef(handler);
  owner->watches_.push_back({handler, fd});
  return vst3::kResultOk;
}

vst3::tresult FakePlugFrame::unregisterEventHandler(void* self, vst3::IEventHandler* handler) {
  FakePlugFrame* owner = static_cast<Loop*>(self)->owner;
  owner->events.push_back("unregisterEventHandler");
  auto found = std::find_if(owner->watches_.begin(), owner->watches_.end(),
                            [&](const Watch& watch) { return watch.handler == handler; });
  // An unknown handler is not released, as the loop holds no reference to it.
  if (found == owner->watches_.end()) return vst3::kResultFalse;
  // The entry goes before the release, which may destroy the handler, so watches_ does not keep a
  // dangling pointer.
  owner->watches_.erase(found);
  handler->vtbl->unknown.release(handler);
  return vst3::kResultOk;
}

bool FakePlugFrame::serviceDescriptors(std::chrono::milliseconds timeout) {
  std::vector<pollfd> polled;
  for (const Watch& watch : watches_) polled.push_back({watch.fd, POLLIN, 0});
  // With nothing watched it returns at once instead of sleeping through the timeout.
  if (polled.empty()) return false;
  // Zero means the timeout passed and a negative result means poll failed; both count as nothing
  // ready.
  if (poll(polled.data(), polled.size(), static_cast<int>(timeout.count())) <= 0) return false;
  // Nothing has changed watches_ since `polled` was built, so index `at` names the same watch in
  // both lists.
  const std::vector<Watch> watched = watches_;  // a handler may unregister watches
  bool ready = false;
  for (size_t at = 0; at < polled.size(); ++at) {
    // A descriptor that reports only a hang-up or an error wakes poll but does not count as ready,
    // so it alone fires no timers.
    if ((polled[at].revents & POLLIN) == 0) continue;
    ready = true;
    const bool still = std::any_of(watches_.begin(), watches_.end(), [&](const Watch& watch) {
      return watch.handler == watched[at].handler;
    });
    if (still) watched[at].handler->vtbl->onFDIsSet(watched[at].handler, watched[at].fd);
  }
  if (ready) fireAll();
  return ready;
}

// Like a host, the loop holds a reference to every registered timer until it is unregistered.
vst3::tresult FakePlugFrame::registerTimer(void* self, vst3::ITimerHandler* handler,
                                           uint64_t interval) {
  FakePlugFrame* owner = static_cast<Loop*>(self)->owner;
  owner->events.push_back("registerTimer");
  ++owner->registerCalls;
  // The hook runs before refuseTimers is read, so it can still turn this registration into a
  // refusal.
  if (owner->duringRegisterTimer) owner->duringRegisterTimer();
  if (owner->refuseTimers) return vst3::kResultFalse;
  handler->vtbl->unknown.addRef(handler);
  // Duplicates are kept: a handler registered twice has two entries and two references, and needs
  // two unregisterTimer calls.
  owner->timers_.push_back({handler, interval});
  return vst3::kResultOk;
}

vst3::tresult FakePlugFrame::unregisterTimer(void* self, vst3::ITimerHandler* handler) {
  FakePlugFrame* owner = static_cast<Loop*>(self)->owner;
  owner->events.push_back("unregisterTimer");
  auto found = std::find_if(owner->timers_.begin(), owner->timers_.end(),
                            [&](const Registration& timer) { return timer.handler == handler; });
  if (found == owner->timers_.end()) return vst3::kResultFalse;
  owner->timers_.erase(found);
  handler->vtbl->unknown.release(handler);
  return vst3::kResultOk;
}

}  // namespace corvan::testing
