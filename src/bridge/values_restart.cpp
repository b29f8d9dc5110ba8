// paramValuesRestart: the run-loop tick that tells the host its parameter values changed.
#include "bridge/values_restart.h"

#include <algorithm>
#include <memory>

#include "bridge/handle_registry.h"
#include "bridge/instance_registry.h"
#include "bridge/programs_factory.h"
#include "tables/host_api.h"

namespace corvan::bridge {

void paramValuesRestart::request(componentWrapper& wrapper, const factoryPrograms* programs) {
  programs_ = programs;
  componentID_ = wrapper.id;
  if (hostTimer_ != nullptr) return;  // the waiting tick sends this one too
  startTimer(wrapper);
}

bool paramValuesRestart::startTimer(componentWrapper& wrapper) {
  // The tick holds the instance weakly: one that fires after the final release does nothing.
  std::shared_ptr<componentWrapper> alive = getComponent(wrapper.id);
  if (!alive) return false;
  HandleID timerID = addHandle(
      HandleKind::Timer,
      std::make_shared<editorTick>(editorTick{[this] { tick(); }, std::weak_ptr<void>(alive)}));
  // The plug frame's run loop first, as Linux hosts offer it; then the handler's.
  for (void* view : views_) {
    if (void* timer = startPlugViewTimer(view, timerID, tickMilliseconds)) {
      timerID_ = timerID;
      hostTimer_ = timer;
      timerView_ = view;
      return true;
    }
  }
  void* handler = wrapper.retainComponentHandler();
  void* timer = startRunLoopTimer(handler, timerID, tickMilliseconds);
  funknown_release(handler);
  if (timer == nullptr) {
    deleteHandle(timerID);
    return false;
  }
  timerID_ = timerID;
  hostTimer_ = timer;
  timerView_ = nullptr;
  return true;
}

void paramValuesRestart::tick() {
  // A program parked for the audio thread is not loaded yet; the host would read old values.
  if (programs_ != nullptr && (programs_->selectionWord() & programsPendingMask) != 0) return;
  stop();
  std::shared_ptr<componentWrapper> wrapper = getComponent(componentID_);
  if (!wrapper) return;
  void* handler = wrapper->retainComponentHandler();
  componentHandler_paramValuesChanged(handler);
  funknown_release(handler);
}

void paramValuesRestart::stop() {
  if (hostTimer_ == nullptr) return;
  void* timer = hostTimer_;
  HandleID timerID = timerID_;
  hostTimer_ = nullptr;
  timerID_ = 0;
  timerView_ = nullptr;
  stopPlugViewTimer(timer);
  deleteHandle(timerID);
}

void paramValuesRestart::addView(void* native) {
  if (native != nullptr) views_.push_back(native);
}

void paramValuesRestart::removeView(void* native) {
  views_.erase(std::remove(views_.begin(), views_.end(), native), views_.end());
  if (hostTimer_ == nullptr || timerView_ != native) return;
  // The view's run loop must not outlive the view: the restart moves to another loop, if any.
  stop();
  if (std::shared_ptr<componentWrapper> wrapper = getComponent(componentID_)) {
    startTimer(*wrapper);
  }
}

}  // namespace corvan::bridge
