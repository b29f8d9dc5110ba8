// The editor view bridge: creation of a view's editor, the attachment state machine, sizes,
// input, and the resize and timer services an editor reaches through its context.
#include "bridge/editor_view_bridge.h"

#include <limits>
#include <utility>

#include "bridge/component_impl.h"
#include "bridge/handle_registry.h"
#include "errors/format.h"
#include "framework/stream/error_codes.h"
#include "tables/host_api.h"

namespace corvan::bridge {
namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

bool fitsInt32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= kInt32Max;
}

// The rectangle of `size` placed at (left, top); false when a side is below 1 or an edge does
// not fit in 32 bits.
bool placedRect(int32_t left, int32_t top, plugin::EditorSize size, vst3::ViewRect* rect) {
  if (size.Width < 1 || size.Height < 1) return false;
  int64_t right = int64_t{left} + size.Width;
  int64_t bottom = int64_t{top} + size.Height;
  if (right > kInt32Max || bottom > kInt32Max) return false;
  *rect = {left, top, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
  return true;
}

}  // namespace

bool editorSize(const vst3::ViewRect& rect, plugin::EditorSize* size) {
  int64_t width = int64_t{rect.right} - rect.left;
  int64_t height = int64_t{rect.bottom} - rect.top;
  if (!fitsInt32(width) || !fitsInt32(height)) return false;
  *size = {static_cast<int32_t>(width), static_cast<int32_t>(height)};
  return true;
}

uint64_t timerMilliseconds(std::chrono::nanoseconds interval) {
  constexpr int64_t kPerMillisecond = 1'000'000;
  int64_t count = interval.count();
  auto milliseconds = static_cast<uint64_t>(count / kPerMillisecond);
  return count % kPerMillisecond != 0 ? milliseconds + 1 : milliseconds;
}

editorViewBridge::editorViewBridge(std::shared_ptr<componentWrapper> wrapper,
                                   componentImpl& component)
    : wrapper_(std::move(wrapper)), component_(component) {}

editorViewBridge::~editorViewBridge() {
  stopTimers();
  if (native_ != nullptr) component_.controller().notice().removeView(native_);
}

HandleID editorViewBridge::create(const std::shared_ptr<componentWrapper>& wrapper, void* native,
                                  uint8_t* scalable) {
  auto* component = dynamic_cast<componentImpl*>(wrapper->component.get());
  if (component == nullptr) return 0;
  component->traceHostCall("IEditController.createView");
  auto* provider = dynamic_cast<plugin::EditorProvider*>(&component->processor());
  if (provider == nullptr) return 0;

  auto bridge = std::make_shared<editorViewBridge>(wrapper, *component);
  // The context reaches the bridge and the instance weakly: the editor it is given lives
  // inside the bridge, and a context kept past the view reaches nothing.
  std::weak_ptr<editorViewBridge> weakBridge = bridge;
  std::weak_ptr<componentWrapper> weakWrapper = wrapper;
  plugin::EditorContext context(
      editorParametersFor(wrapper),
      [weakBridge](plugin::EditorSize size) -> Error {
        std::shared_ptr<editorViewBridge> alive = weakBridge.lock();
        if (!alive) return ErrNotImplemented;
        return alive->requestResize(size);
      },
      [weakBridge](std::chrono::nanoseconds interval,
                   std::function<void()> tick) -> Result<plugin::StopTimerFunction> {
        std::shared_ptr<editorViewBridge> alive = weakBridge.lock();
        if (!alive) return {nullptr, ErrNotImplemented};
        return alive->startTimer(interval, std::move(tick));
      },
      [weakWrapper]() -> Error {
        std::shared_ptr<componentWrapper> alive = weakWrapper.lock();
        if (!alive) return ErrNotImplemented;
        return alive->markEditorDirty();
      },
      [weakBridge](int fd, std::function<void()> ready) -> Result<plugin::StopTimerFunction> {
        std::shared_ptr<editorViewBridge> alive = weakBridge.lock();
        if (!alive) return {nullptr, ErrNotImplemented};
        return alive->watchDescriptor(fd, std::move(ready));
      });

  bridge->view_ = provider->CreateEditor(context);
  if (!bridge->view_) return 0;
  plugin::EditorSize initial = bridge->view_->InitialSize();
  if (!placedRect(0, 0, initial, &bridge->rect_)) return 0;
  if (dynamic_cast<plugin::ScalableEditor*>(bridge->view_.get()) != nullptr) *scalable = 1;
  bridge->native_ = native;
  component->controller().notice().addView(native);
  return addHandle(HandleKind::View, std::move(bridge));
}

vst3::tresult editorViewBridge::supportsPlatform(const char* type) {
  if (type == nullptr) return editorFalse;
  return view_->SupportsPlatform(plugin::EditorPlatform(type)) ? editorOK : editorFalse;
}

vst3::tresult editorViewBridge::attach(uintptr_t parent, const char* type) {
  component_.traceHostCall("IPlugView.attached");
  plugin::EditorPlatform platform(type);
  if (attachment_ != editorAttachment::editorDetached) return editorFalse;
  if (!view_->SupportsPlatform(platform)) return editorFalse;
  attachment_ = editorAttachment::editorAttaching;
  Error err = view_->Attach(platform, parent);
  if (err) {
    if (attachment_ == editorAttachment::editorAttaching) {
      stopTimers();
      attachment_ = editorAttachment::editorDetached;
    }
    return editorFalse;
  }
  attachment_ = editorAttachment::editorAttached;
  // The host released the view while the editor was attaching: what it opened is closed again
  // instead of living on in a view nobody can remove.
  if (native_ == nullptr) {
    detachEditor();
    return editorFalse;
  }
  return editorOK;
}

void editorViewBridge::detachEditor() {
  attachment_ = editorAttachment::editorRemoving;
  stopTimers();
  view_->Remove();
  attachment_ = editorAttachment::editorDetached;
}

vst3::tresult editorViewBridge::remove() {
  component_.traceHostCall("IPlugView.removed");
  if (attachment_ != editorAttachment::editorAttached) return editorFalse;
  detachEditor();
  return editorOK;
}

void editorViewBridge::destroy() {
  if (native_ != nullptr) component_.controller().notice().removeView(native_);
  native_ = nullptr;
  remove();
  // Timers an editor started while attaching die with the view too: the host timers hold the
  // run loop, which must not outlive the view.
  stopTimers();
}

vst3::tresult editorViewBridge::getSize(vst3::ViewRect* rect) const {
  *rect = rect_;
  return editorOK;
}

vst3::tresult editorViewBridge::resize(const vst3::ViewRect& rect, plugin::EditorSize size) {
  if (view_->Resize(size)) return editorFalse;
  rect_ = rect;
  return editorOK;
}

vst3::tresult editorViewBridge::canResize() {
  return dynamic_cast<plugin::ResizableEditor*>(view_.get()) != nullptr ? editorOK : editorFalse;
}

vst3::tresult editorViewBridge::constrainSize(vst3::ViewRect* rect, plugin::EditorSize size) {
  auto* resizable = dynamic_cast<plugin::ResizableEditor*>(view_.get());
  if (resizable == nullptr) return editorFalse;
  vst3::ViewRect constrained;
  if (!placedRect(rect->left, rect->top, resizable->ConstrainSize(size), &constrained)) {
    return editorFalse;
  }
  *rect = constrained;
  return editorOK;
}

plugin::EditorInput* editorViewBridge::input() const {
  if (attachment_ != editorAttachment::editorAttached) return nullptr;
  return dynamic_cast<plugin::EditorInput*>(view_.get());
}

vst3::tresult editorViewBridge::wheel(float distance) {
  plugin::EditorInput* editor = input();
  return editor != nullptr && editor->OnWheel(distance) ? editorOK : editorFalse;
}

vst3::tresult editorViewBridge::key(plugin::EditorKey pressed, bool down) {
  plugin::EditorInput* editor = input();
  return editor != nullptr && editor->OnKey(pressed, down) ? editorOK : editorFalse;
}

vst3::tresult editorViewBridge::focus(bool focused) {
  plugin::EditorInput* editor = input();
  if (editor == nullptr) return editorFalse;
  editor->OnFocus(focused);
  return editorOK;
}

vst3::tresult editorViewBridge::scale(float factor) {
  auto* scalable = dynamic_cast<plugin::ScalableEditor*>(view_.get());
  if (scalable == nullptr) return editorFalse;
  if (scalable->SetScaleFactor(factor)) return editorFalse;
  // Until the editor has a window the host sizes it from getSize, which must answer the scaled
  // size at once; an attached editor asks the host itself and the size follows its onSize.
  if (attachment_ == editorAttachment::editorDetached) {
    placedRect(rect_.left, rect_.top, view_->InitialSize(), &rect_);
  }
  return editorOK;
}

Error editorViewBridge::requestResize(plugin::EditorSize size) {
  if (native_ == nullptr) return ErrNotImplemented;
  vst3::ViewRect wanted;
  if (!placedRect(rect_.left, rect_.top, size, &wanted)) return ErrInvalidArgument;
  // The stored size changes only when the host answers with onSize.
  vst3::tresult result = requestPlugViewResize(native_, &wanted);
  if (result != vst3::kResultOk) return Errorf("host resizeView returned %d", result);
  return Error();
}

Result<plugin::StopTimerFunction> editorViewBridge::startTimer(std::chrono::nanoseconds interval,
                                                               std::function<void()> tick) {
  if (!tick || interval.count() <= 0) return {nullptr, ErrInvalidArgument};
  const uint64_t milliseconds = timerMilliseconds(interval);
  // Without a host run loop there is no timer: the platform timer service that would stand in
  // for it does not exist on Linux.
  return startRegistration(std::move(tick), [this, milliseconds](HandleID timerID) {
    return startPlugViewTimer(native_, timerID, milliseconds);
  });
}

Result<plugin::StopTimerFunction> editorViewBridge::watchDescriptor(int fd,
                                                                    std::function<void()> ready) {
  if (!ready || fd < 0) return {nullptr, ErrInvalidArgument};
  return startRegistration(std::move(ready), [this, fd](HandleID timerID) {
    return startPlugViewEventHandler(native_, timerID, fd);
  });
}

Result<plugin::StopTimerFunction> editorViewBridge::startRegistration(
    std::function<void()> tick, const std::function<void*(HandleID)>& registerWithHost) {
  if (native_ == nullptr || (attachment_ != editorAttachment::editorAttaching &&
                             attachment_ != editorAttachment::editorAttached)) {
    return {nullptr, ErrNotImplemented};
  }
  auto entry = std::make_shared<editorTick>(editorTick{std::move(tick), weak_from_this()});
  HandleID timerID = addHandle(HandleKind::Timer, std::move(entry));
  void* hostTimer = registerWithHost(timerID);
  if (hostTimer == nullptr) {
    deleteHandle(timerID);
    return {nullptr, ErrNotImplemented};
  }
  timers_.emplace(timerID, hostTimer);
  std::weak_ptr<editorViewBridge> weakBridge = weak_from_this();
  return {[weakBridge, timerID] {
            if (std::shared_ptr<editorViewBridge> alive = weakBridge.lock()) {
              alive->stopTimer(timerID);
            }
          },
          Error()};
}

bool editorViewBridge::stopTimer(HandleID timerID) {
  auto found = timers_.find(timerID);
  if (found == timers_.end()) return false;
  void* hostTimer = found->second;
  timers_.erase(found);
  stopPlugViewTimer(hostTimer);
  deleteHandle(timerID);
  return true;
}

void editorViewBridge::stopTimers() {
  // Taken out first: a host call made while stopping may start or stop timers of its own.
  std::map<HandleID, void*> running;
  running.swap(timers_);
  for (auto& [timerID, hostTimer] : running) {
    stopPlugViewTimer(hostTimer);
    deleteHandle(timerID);
  }
}

}  // namespace corvan::bridge
