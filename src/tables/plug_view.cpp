// The plug view's tables, its run-loop timers, and the services both offer the editor view
// bridge. Only reference counting, queryInterface and setFrame are handled here; every other
// view slot forwards its arguments with the view id and returns the handler's result unchanged.
// The timers share this unit so that any link that pulls in views also has their timers.
#include "tables/plug_view.h"

#include <new>

#include "bridge/handlers.h"
#include "tables/host_api.h"

namespace vst3 = corvan::vst3;
using corvan::tables::PlugView;
using corvan::tables::PlugViewTimer;
using corvan::tables::ViewScale;

namespace {

PlugView* fromView(void* self) { return static_cast<PlugView*>(self); }
PlugView* fromScale(void* self) { return static_cast<ViewScale*>(self)->view; }
uintptr_t idOf(void* self) { return fromView(self)->viewID; }

uint32_t addRefView(PlugView* view) {
  // relaxed: a new reference is made from one the caller already holds
  return view->references.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The last release detaches the editor and forgets the view id before the host objects go, so
// the plug-in side never sees a view whose frame or owner is gone.
void destroyView(PlugView* view) {
  BridgePlugViewDestroy(view->viewID);
  if (view->frame != nullptr) view->frame->vtbl->unknown.release(view->frame);
  view->owner->vtbl->release(view->owner);
  delete view;
}

uint32_t releaseView(PlugView* view) {
  // acq_rel: the thread that reaches 0 sees every other thread's last use before destroying
  uint32_t count = view->references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0) destroyView(view);
  return count;
}

vst3::tresult queryView(PlugView* view, const char* iid, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  if (iid == nullptr) return vst3::kInvalidArgument;
  if (vst3::kFUnknownIid.Matches(iid) || vst3::kIPlugViewIid.Matches(iid)) {
    *object = view;
  } else if (vst3::kIPlugViewContentScaleSupportIid.Matches(iid) && view->scalable != 0) {
    *object = &view->scale;
  } else {
    return vst3::kNoInterface;
  }
  addRefView(view);
  return vst3::kResultOk;
}

}  // namespace

// clang-format off
// IPlugView.
CORVAN_EXPORT vst3::tresult view_queryInterface(void* self, const char* iid, void** object) noexcept { return queryView(fromView(self), iid, object); }
CORVAN_EXPORT uint32_t view_addRef(void* self) noexcept { return addRefView(fromView(self)); }
CORVAN_EXPORT uint32_t view_release(void* self) noexcept { return releaseView(fromView(self)); }
CORVAN_EXPORT vst3::tresult view_isPlatformTypeSupported(void* self, const char* type) noexcept { return BridgePlugViewSupportsPlatform(idOf(self), type); }
CORVAN_EXPORT vst3::tresult view_attach(void* self, void* parent, const char* type) noexcept { return BridgePlugViewAttach(idOf(self), reinterpret_cast<uintptr_t>(parent), type); }
CORVAN_EXPORT vst3::tresult view_remove(void* self) noexcept { return BridgePlugViewRemove(idOf(self)); }
CORVAN_EXPORT vst3::tresult view_onWheel(void* self, float distance) noexcept { return BridgePlugViewWheel(idOf(self), distance); }
CORVAN_EXPORT vst3::tresult view_onKeyDown(void* self, vst3::char16 key, int16_t keyCode, int16_t modifiers) noexcept { return BridgePlugViewKey(idOf(self), static_cast<int16_t>(key), keyCode, modifiers, 1); }
CORVAN_EXPORT vst3::tresult view_onKeyUp(void* self, vst3::char16 key, int16_t keyCode, int16_t modifiers) noexcept { return BridgePlugViewKey(idOf(self), static_cast<int16_t>(key), keyCode, modifiers, 0); }
CORVAN_EXPORT vst3::tresult view_getSize(void* self, vst3::ViewRect* size) noexcept { return BridgePlugViewGetSize(idOf(self), size); }
CORVAN_EXPORT vst3::tresult view_onSize(void* self, vst3::ViewRect* newSize) noexcept { return BridgePlugViewResize(idOf(self), newSize); }
// Only the low byte of the host's TBool travels; any non-zero byte means focused.
CORVAN_EXPORT vst3::tresult view_onFocus(void* self, vst3::TBool state) noexcept { return BridgePlugViewFocus(idOf(self), static_cast<uint8_t>(state & 0xFF)); }
CORVAN_EXPORT vst3::tresult view_canResize(void* self) noexcept { return BridgePlugViewCanResize(idOf(self)); }
CORVAN_EXPORT vst3::tresult view_checkSizeConstraint(void* self, vst3::ViewRect* rect) noexcept { return BridgePlugViewConstrainSize(idOf(self), rect); }

// IPlugViewContentScaleSupport: the same object as the view.
CORVAN_EXPORT vst3::tresult view_scale_queryInterface(void* self, const char* iid, void** object) noexcept { return queryView(fromScale(self), iid, object); }
CORVAN_EXPORT uint32_t view_scale_addRef(void* self) noexcept { return addRefView(fromScale(self)); }
CORVAN_EXPORT uint32_t view_scale_release(void* self) noexcept { return releaseView(fromScale(self)); }
CORVAN_EXPORT vst3::tresult view_scale_setContentScaleFactor(void* self, float factor) noexcept { return BridgePlugViewScale(fromScale(self)->viewID, factor); }
// clang-format on

// Holds the frame it is given; the same frame again changes no count, null clears the old one.
CORVAN_EXPORT vst3::tresult view_setFrame(void* self, vst3::IPlugFrame* frame) noexcept {
  PlugView* view = fromView(self);
  if (frame == view->frame) return vst3::kResultOk;
  if (frame != nullptr) frame->vtbl->unknown.addRef(frame);
  vst3::IPlugFrame* old = view->frame;
  view->frame = frame;
  if (old != nullptr) old->vtbl->unknown.release(old);
  return vst3::kResultOk;
}

namespace {

constexpr vst3::IPlugViewVtbl view_vtable = {
    {view_queryInterface, view_addRef, view_release},
    view_isPlatformTypeSupported,
    view_attach,
    view_remove,
    view_onWheel,
    view_onKeyDown,
    view_onKeyUp,
    view_getSize,
    view_onSize,
    view_onFocus,
    view_setFrame,
    view_canResize,
    view_checkSizeConstraint,
};

constexpr vst3::IPlugViewContentScaleSupportVtbl view_scale_vtable = {
    {view_scale_queryInterface, view_scale_addRef, view_scale_release},
    view_scale_setContentScaleFactor,
};

}  // namespace

CORVAN_EXPORT vst3::IPlugView* createPlugView(vst3::FUnknown* owner,
                                              uintptr_t componentID) noexcept {
  if (owner == nullptr) return nullptr;
  auto* view = new (std::nothrow) PlugView{};
  if (view == nullptr) return nullptr;
  // The bridge keeps the record's address as its native handle and may set `scalable`.
  uintptr_t viewID = BridgeEditControllerCreateView(componentID, view, &view->scalable);
  if (viewID == 0) {
    delete view;
    return nullptr;
  }
  view->viewID = viewID;
  view->scale = {&view_scale_vtable, view};
  view->owner = owner;
  view->iface = &view_vtable;
  view->references.store(1, std::memory_order_relaxed);  // relaxed: not yet shared
  owner->vtbl->addRef(owner);
  return reinterpret_cast<vst3::IPlugView*>(view);
}

CORVAN_EXPORT vst3::tresult requestPlugViewResize(void* native, vst3::ViewRect* size) noexcept {
  PlugView* view = fromView(native);
  vst3::IPlugFrame* frame = view->frame;
  if (frame == nullptr) return vst3::kResultFalse;
  // The host may drop the frame or its last view reference inside resizeView.
  frame->vtbl->unknown.addRef(frame);
  addRefView(view);
  vst3::tresult result =
      frame->vtbl->resizeView(frame, reinterpret_cast<vst3::IPlugView*>(view), size);
  frame->vtbl->unknown.release(frame);
  releaseView(view);
  return result;
}

// Run-loop timers: an ITimerHandler record registered with the host frame's IRunLoop that
// forwards each tick with its timer id. A stopped timer is inert until the run loop lets go of
// its last reference.

namespace {

PlugViewTimer* fromTimer(void* self) { return static_cast<PlugViewTimer*>(self); }

uint32_t addRefTimer(PlugViewTimer* timer) {
  // relaxed: a new reference is made from one the caller already holds
  return timer->references.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t releaseTimer(PlugViewTimer* timer) {
  // acq_rel: the thread that reaches 0 sees every other thread's last use before freeing
  uint32_t count = timer->references.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0) delete timer;
  return count;
}

}  // namespace

CORVAN_EXPORT vst3::tresult timer_queryInterface(void* self, const char* iid,
                                                 void** object) noexcept {
  if (object == nullptr || iid == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  const vst3::Uid& own =
      fromTimer(self)->descriptor ? vst3::kIEventHandlerIid : vst3::kITimerHandlerIid;
  if (!vst3::kFUnknownIid.Matches(iid) && !own.Matches(iid)) return vst3::kNoInterface;
  *object = self;
  addRefTimer(fromTimer(self));
  return vst3::kResultOk;
}

CORVAN_EXPORT uint32_t timer_addRef(void* self) noexcept { return addRefTimer(fromTimer(self)); }

CORVAN_EXPORT uint32_t timer_release(void* self) noexcept { return releaseTimer(fromTimer(self)); }

// The extra reference keeps the record valid when the tick itself stops the timer.
CORVAN_EXPORT void timer_onTimer(void* self) noexcept {
  PlugViewTimer* timer = fromTimer(self);
  if (timer->id == 0) return;
  addRefTimer(timer);
  BridgePlugViewTimerTick(timer->id);
  releaseTimer(timer);
}

// The watched descriptor is readable: the same tick as the timer's.
CORVAN_EXPORT void timer_onFDIsSet(void* self, int) noexcept { timer_onTimer(self); }

namespace {

constexpr vst3::ITimerHandlerVtbl timer_vtable = {
    {timer_queryInterface, timer_addRef, timer_release},
    timer_onTimer,
};

constexpr vst3::IEventHandlerVtbl descriptor_vtable = {
    {timer_queryInterface, timer_addRef, timer_release},
    timer_onFDIsSet,
};

// The frame's run loop with one reference for the caller, or null.
vst3::IRunLoop* runLoopOf(void* host) {
  auto* unknown = static_cast<vst3::FUnknown*>(host);
  if (unknown == nullptr || unknown->vtbl == nullptr || unknown->vtbl->queryInterface == nullptr) {
    return nullptr;
  }
  void* answer = nullptr;
  vst3::tresult found = unknown->vtbl->queryInterface(
      unknown, reinterpret_cast<const char*>(vst3::kIRunLoopIid.bytes), &answer);
  if (found != vst3::kResultOk || answer == nullptr) return nullptr;
  return static_cast<vst3::IRunLoop*>(answer);
}

// A registration record for `loop`, whose reference it takes over; null (and the reference
// dropped) when allocation fails.
PlugViewTimer* newRegistration(vst3::IRunLoop* loop, uintptr_t timerID, bool descriptor) {
  auto* timer = new (std::nothrow) PlugViewTimer{};
  if (timer == nullptr) {
    loop->vtbl->unknown.release(loop);
    return nullptr;
  }
  timer->iface = descriptor ? static_cast<const void*>(&descriptor_vtable) : &timer_vtable;
  timer->id = timerID;
  timer->loop = loop;
  timer->descriptor = descriptor;
  timer->references.store(1, std::memory_order_relaxed);  // the caller's, until stopped
  return timer;
}

// The loop refused the registration: the record and the loop's reference go.
void* refused(PlugViewTimer* timer) {
  vst3::IRunLoop* loop = timer->loop;
  timer->id = 0;
  releaseTimer(timer);
  loop->vtbl->unknown.release(loop);
  return nullptr;
}

}  // namespace

CORVAN_EXPORT void* startPlugViewTimer(void* native, uintptr_t timerID,
                                       uint64_t milliseconds) noexcept {
  vst3::IPlugFrame* frame = static_cast<PlugView*>(native)->frame;
  if (frame == nullptr) return nullptr;
  return startRunLoopTimer(frame, timerID, milliseconds);
}

CORVAN_EXPORT void* startRunLoopTimer(void* host, uintptr_t timerID,
                                      uint64_t milliseconds) noexcept {
  vst3::IRunLoop* loop = runLoopOf(host);  // this reference belongs to the timer
  if (loop == nullptr) return nullptr;
  PlugViewTimer* timer = newRegistration(loop, timerID, false);
  if (timer == nullptr) return nullptr;
  auto* handler = reinterpret_cast<vst3::ITimerHandler*>(timer);
  if (loop->vtbl->registerTimer(loop, handler, milliseconds) == vst3::kResultOk) return timer;
  return refused(timer);
}

CORVAN_EXPORT void* startPlugViewEventHandler(void* native, uintptr_t timerID, int fd) noexcept {
  vst3::IPlugFrame* frame = static_cast<PlugView*>(native)->frame;
  if (frame == nullptr) return nullptr;
  vst3::IRunLoop* loop = runLoopOf(frame);
  if (loop == nullptr) return nullptr;
  if (loop->vtbl->registerEventHandler == nullptr) {
    loop->vtbl->unknown.release(loop);
    return nullptr;
  }
  PlugViewTimer* watch = newRegistration(loop, timerID, true);
  if (watch == nullptr) return nullptr;
  auto* handler = reinterpret_cast<vst3::IEventHandler*>(watch);
  if (loop->vtbl->registerEventHandler(loop, handler, fd) == vst3::kResultOk) return watch;
  return refused(watch);
}

// Clears the id first, so a tick already on its way does nothing.
CORVAN_EXPORT void stopPlugViewTimer(void* self) noexcept {
  if (self == nullptr) return;
  PlugViewTimer* timer = fromTimer(self);
  vst3::IRunLoop* loop = timer->loop;
  timer->id = 0;
  if (timer->descriptor) {
    loop->vtbl->unregisterEventHandler(loop, reinterpret_cast<vst3::IEventHandler*>(timer));
  } else {
    loop->vtbl->unregisterTimer(loop, reinterpret_cast<vst3::ITimerHandler*>(timer));
  }
  loop->vtbl->unknown.release(loop);
  releaseTimer(timer);
}
