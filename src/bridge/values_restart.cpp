// paramValuesRestart: the run-loop tick that tells the host its parameter values changed.
#include "bridge/values_restart.h"

#include <algorithm>
#include <memory>

#include "bridge/handle_registry.h"
#include "bridge/instance_registry.h"
#include "bridge/programs_factory.h"
#include "tables/host_api.h"

namespace corvan::bridge {

void programValuesNotice::valuesBefore(const factoryPrograms& programs) {
  if (editsDue_) return;
  const auto& reported = programs.reported();
  before_.resize(reported.size());
  for (size_t at = 0; at < reported.size(); ++at) before_[at] = reported[at]->GetNormalized();
}

void programValuesNotice::request(componentWrapper& wrapper, const factoryPrograms* programs) {
  programs_ = programs;
  componentID_ = wrapper.id;
  editsDue_ = true;
  restartDue_ = true;
  if (hostTimer_ != nullptr) return;  // the waiting tick sends this one too
  startTimer(wrapper);
}

bool programValuesNotice::startTimer(componentWrapper& wrapper) {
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

bool programValuesNotice::valuesInPlace() const {
  return programs_ == nullptr || (programs_->selectionWord() & programsPendingMask) == 0;
}

void programValuesNotice::tick() {
  // A program parked for the audio thread is not loaded yet; the host would hear old values.
  if (!valuesInPlace()) return;
  stopTimer();
  if (editsDue_) announce();
  if (!restartDue_) return;
  restartDue_ = false;
  std::shared_ptr<componentWrapper> wrapper = getComponent(componentID_);
  if (!wrapper) return;
  void* handler = wrapper->retainComponentHandler();
  componentHandler_paramValuesChanged(handler);
  funknown_release(handler);
}

void programValuesNotice::hostReadsState() {
  if (editsDue_ && valuesInPlace()) announce();
}

void programValuesNotice::announce() {
  // Cleared first: a host that answers an edit by setting the same value again selects
  // nothing, and one that selects another program asks for a notice of its own.
  editsDue_ = false;
  std::shared_ptr<componentWrapper> wrapper = getComponent(componentID_);
  if (!wrapper || programs_ == nullptr) return;
  const auto& reported = programs_->reported();
  std::vector<std::pair<uint32_t, double>> changed;
  for (size_t at = 0; at < reported.size() && at < before_.size(); ++at) {
    const double value = reported[at]->GetNormalized();
    if (value != before_[at]) changed.emplace_back(reported[at]->ID, value);
  }
  if (changed.empty()) return;
  void* handler = wrapper->retainComponentHandler();
  for (const auto& [id, value] : changed) {
    componentHandler_beginEdit(handler, id);
    componentHandler_performEdit(handler, id, value);
    componentHandler_endEdit(handler, id);
  }
  funknown_release(handler);
}

void programValuesNotice::stop() {
  editsDue_ = false;
  restartDue_ = false;
  stopTimer();
}

void programValuesNotice::stopTimer() {
  if (hostTimer_ == nullptr) return;
  void* timer = hostTimer_;
  HandleID timerID = timerID_;
  hostTimer_ = nullptr;
  timerID_ = 0;
  timerView_ = nullptr;
  stopPlugViewTimer(timer);
  deleteHandle(timerID);
}

void programValuesNotice::addView(void* native) {
  if (native != nullptr) views_.push_back(native);
}

void programValuesNotice::removeView(void* native) {
  views_.erase(std::remove(views_.begin(), views_.end(), native), views_.end());
  if (hostTimer_ == nullptr || timerView_ != native) return;
  // The view's run loop must not outlive the view: the notice moves to another loop, if any.
  stopTimer();
  if (std::shared_ptr<componentWrapper> wrapper = getComponent(componentID_)) {
    startTimer(*wrapper);
  }
}

}  // namespace corvan::bridge
