// The headless editor host: its plug frame, run loop and off-screen target.
#include "tools/tovra/editor_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tools/tovra/plugin_instance.h"

namespace tovra::tool {
namespace {

// Plays the host for one editor without a window. Open creates the view, hands it the plug frame
// and attaches it to the off-screen target; Tick then fires the timers, and Close, which the
// destructor also runs, undoes the attachment. The plug-in calls back through two small records,
// each a function table followed by a pointer to the owning EditorHost, which the static callbacks
// use to find their object. Timers arrive through the loop record and collect in timers_, while
// painted frames arrive through present and end up in frame_.
template <typename Record>
EditorHost* ownerOf(void* self) {
  return static_cast<Record*>(self)->owner;
}

// Only timers are offered: a request to watch a file descriptor is declined and the handler is not
// kept, so there is nothing to release later.
vst3::tresult noEventHandlers(void*, vst3::IEventHandler*, int) { return vst3::kNotImplemented; }
vst3::tresult noEventHandler(void*, vst3::IEventHandler*) { return vst3::kNotImplemented; }

}  // namespace

// The frame and the loop share the host's one count: the tool owns both for the whole session.
const vst3::IPlugFrameVtbl EditorHost::frameTable = {
    {frameQueryInterface,
     [](void* self) -> uint32_t { return ++static_cast<FrameRecord*>(self)->owner->references_; },
     [](void* self) -> uint32_t { return --static_cast<FrameRecord*>(self)->owner->references_; }},
    resizeView,
};

const vst3::IRunLoopVtbl EditorHost::loopTable = {
    {loopQueryInterface,
     [](void* self) -> uint32_t { return ++static_cast<LoopRecord*>(self)->owner->references_; },
     [](void* self) -> uint32_t { return --static_cast<LoopRecord*>(self)->owner->references_; }},
    noEventHandlers,
    noEventHandler,
    registerTimer,
    unregisterTimer,
};

// The records and the target all store this, so the object must stay at one address for as long as
// the plug-in holds any of them.
EditorHost::EditorHost()
    : frameRecord_{&frameTable, this},
      loopRecord_{&loopTable, this},
      target_{corvan::plugin::OffscreenTargetVersion, this, present} {}

EditorHost::~EditorHost() { Close(); }

// Expects no view to be open, since view_ is overwritten. After a failure past createView the view
// stays in view_, and Close or the destructor releases it.
std::string EditorHost::Open(vst3::IEditController* controller, double scale) {
  view_ = controller->vtbl->createView(controller, vst3::kEditorViewType);
  if (view_ == nullptr) return "the plug-in offers no editor";
  const char* platform = corvan::plugin::OffscreenPlatform;
  if (view_->vtbl->isPlatformTypeSupported(view_, platform) != vst3::kResultTrue) {
    return "the editor cannot paint without a window (platform " + std::string(platform) + ")";
  }
  // The frame goes in before attached, so an editor can already ask it for the run loop or a new
  // size while it attaches.
  if (vst3::tresult result =
          view_->vtbl->setFrame(view_, reinterpret_cast<vst3::IPlugFrame*>(&frameRecord_));
      result != vst3::kResultOk) {
    return "setFrame: " + ResultName(result);
  }
  if (scale != 1) {
    void* found = nullptr;
    if (view_->vtbl->unknown.queryInterface(
            view_, reinterpret_cast<const char*>(vst3::kIPlugViewContentScaleSupportIid.bytes),
            &found) != vst3::kResultOk ||
        found == nullptr) {
      return "the editor does not scale its content";
    }
    auto* scaling = static_cast<vst3::IPlugViewContentScaleSupport*>(found);
    vst3::tresult result = scaling->vtbl->setContentScaleFactor(scaling, static_cast<float>(scale));
    // Gives back the reference queryInterface added, before the result is looked at, so that both
    // outcomes release it.
    scaling->vtbl->unknown.release(scaling);
    if (result != vst3::kResultOk) {
      char shown[32];
      std::snprintf(shown, sizeof shown, "%g", scale);
      return std::string("the editor refuses the content scale ") + shown +
             " (setContentScaleFactor: " + ResultName(result) + ")";
    }
  }
  if (vst3::tresult result = view_->vtbl->attached(view_, &target_, platform);
      result != vst3::kResultOk) {
    return "attached: " + ResultName(result);
  }
  // Set only once attached has succeeded, so Close never calls removed on a view that was not
  // attached.
  attached_ = true;
  return "";
}

void EditorHost::Tick() {
  // A tick may unregister timers, so the round runs over a copy.
  const std::vector<vst3::ITimerHandler*> round = timers_;
  for (vst3::ITimerHandler* timer : round) {
    // An earlier handler in this round may have unregistered this one, and its reference is then
    // gone. With A and B registered, if A removes B, the copy still names B but the search skips
    // it. A timer added during the round waits for the next Tick.
    if (std::find(timers_.begin(), timers_.end(), timer) != timers_.end()) {
      timer->vtbl->onTimer(timer);
    }
  }
}

// A second call finds no view and returns empty. A failing removed is reported, but the frame, the
// view and the timers are still let go.
std::string EditorHost::Close() {
  std::string failure;
  if (view_ == nullptr) return failure;
  if (attached_) {
    attached_ = false;
    if (vst3::tresult result = view_->vtbl->removed(view_); result != vst3::kResultOk) {
      failure = "removed: " + ResultName(result);
    }
  }
  view_->vtbl->setFrame(view_, nullptr);
  view_->vtbl->unknown.release(view_);
  view_ = nullptr;
  // A plug-in that left timers behind no longer gets their ticks; the run loop lets go of them.
  for (vst3::ITimerHandler* timer : timers_) timer->vtbl->unknown.release(timer);
  timers_.clear();
  return failure;
}

vst3::ViewRect EditorHost::size() const {
  vst3::ViewRect rect{};
  if (view_ != nullptr) view_->vtbl->getSize(view_, &rect);
  return rect;
}

// The run loop is reached from here: asking the frame for IRunLoop yields the loop record, counted
// on the same references_.
vst3::tresult EditorHost::frameQueryInterface(void* self, const char* iid, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  EditorHost* host = ownerOf<FrameRecord>(self);
  *object = nullptr;
  if (vst3::kFUnknownIid.Matches(iid) || vst3::kIPlugFrameIid.Matches(iid)) {
    *object = &host->frameRecord_;
  } else if (vst3::kIRunLoopIid.Matches(iid)) {
    *object = &host->loopRecord_;
  } else {
    return vst3::kNoInterface;
  }
  ++host->references_;
  return vst3::kResultOk;
}

vst3::tresult EditorHost::loopQueryInterface(void* self, const char* iid, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  EditorHost* host = ownerOf<LoopRecord>(self);
  *object = nullptr;
  if (!vst3::kFUnknownIid.Matches(iid) && !vst3::kIRunLoopIid.Matches(iid)) {
    return vst3::kNoInterface;
  }
  *object = &host->loopRecord_;
  ++host->references_;
  return vst3::kResultOk;
}

// A host's window takes the size at once and tells the view, as an embedding host does.
vst3::tresult EditorHost::resizeView(void*, vst3::IPlugView* view, vst3::ViewRect* size) {
  // The view's answer to onSize becomes the answer to the resize request. No size is stored here;
  // size() asks the view.
  if (view == nullptr || size == nullptr) return vst3::kInvalidArgument;
  return view->vtbl->onSize(view, size);
}

// The interval is ignored, as each Tick fires every timer once. The reference taken here is held
// until unregisterTimer or Close.
vst3::tresult EditorHost::registerTimer(void* self, vst3::ITimerHandler* handler, uint64_t) {
  if (handler == nullptr) return vst3::kInvalidArgument;
  handler->vtbl->unknown.addRef(handler);
  ownerOf<LoopRecord>(self)->timers_.push_back(handler);
  return vst3::kResultOk;
}

vst3::tresult EditorHost::unregisterTimer(void* self, vst3::ITimerHandler* handler) {
  std::vector<vst3::ITimerHandler*>& timers = ownerOf<LoopRecord>(self)->timers_;
  auto found = std::find(timers.begin(), timers.end(), handler);
  if (found == timers.end()) return vst3::kResultFalse;
  // Erased before the release, which may destroy the handler, so the list never names a dead one.
  // A handler registered twice loses one entry per call.
  timers.erase(found);
  handler->vtbl->unknown.release(handler);
  return vst3::kResultOk;
}

void EditorHost::present(void* context, const uint8_t* rgba, int32_t width, int32_t height,
                         int32_t stride) {
  Picture& frame = static_cast<EditorHost*>(context)->frame_;
  // An unusable frame is dropped and the previous picture stays.
  if (rgba == nullptr || width <= 0 || height <= 0 || stride < width * 4) return;
  const auto row = static_cast<size_t>(width) * 4;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(row * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    // Drops the padding between rows: at width 3 and stride 16, row 1 is read from byte 16 and
    // stored at byte 12.
    std::memcpy(frame.pixels.data() + row * static_cast<size_t>(y),
                rgba + static_cast<size_t>(stride) * static_cast<size_t>(y), row);
  }
}

}  // namespace tovra::tool
