// programValuesNotice: tells the host of the values a factory program selected on the
// controller side changed, so that its own controls (generic editor, mixer strip, the values
// it saves) follow the program and not only the plug-in.
//
// Two notices, both on the main thread and never from inside the host call that selected the
// program (hosts hold locks around setParamNormalized and state loading):
// - the changed values as edits (beginEdit, performEdit, endEdit per parameter): hosts update
//   their controls from these. They go out at the first of a run-loop tick and the host's next
//   IEditController::getState, which hosts such as Ardour make right after loading a program
//   and which is the only main-thread call that comes when they offer no run loop;
// - restartComponent(kParamValuesChanged), for hosts that re-read every value on it: only from
//   a run-loop tick, since a host may hold its processing lock around getState as well.
// Both wait while the program is parked for the audio thread (the values are not in place yet).
#pragma once

#include <cstdint>
#include <vector>

#include "bridge/handlers.h"

namespace corvan::bridge {

struct componentWrapper;
class factoryPrograms;

class programValuesNotice {
 public:
  // Often enough that the host's controls follow a program at once, rarely enough to cost
  // nothing while a parked program waits for the audio thread.
  static constexpr uint64_t tickMilliseconds = 20;

  programValuesNotice() = default;
  programValuesNotice(const programValuesNotice&) = delete;
  programValuesNotice& operator=(const programValuesNotice&) = delete;
  ~programValuesNotice() { stop(); }

  // [main thread] Right before a selection: remembers the values the host was last told of,
  // unless a notice is still waiting (its values are then the ones the host knows).
  void valuesBefore(const factoryPrograms& programs);
  // [main thread] After a selection that changed or parked a program: both notices are due.
  // Requests before they go out merge into one. Without any run loop (no view frame offering
  // one, no component handler answering IRunLoop) only the edits go out, at the next getState;
  // the audio thread's output parameter changes carry the values to hosts that read them.
  void request(componentWrapper& wrapper, const factoryPrograms* programs);
  // [main thread] The host reads the controller's state: the edits go out now, if due and the
  // values are in place.
  void hostReadsState();
  // [main thread] Drops whatever is due; at termination nothing may reach the host any more.
  void stop();

  // [UI thread] The host-side plug views of the instance, whose frames may offer a run loop.
  void addView(void* native);
  void removeView(void* native);

 private:
  // Starts the tick on the first run loop offered; false when there is none.
  bool startTimer(componentWrapper& wrapper);
  void stopTimer();
  void tick();
  // False while a program is parked for the audio thread.
  bool valuesInPlace() const;
  // beginEdit, performEdit and endEdit for every value that differs from valuesBefore's.
  void announce();

  std::vector<void*> views_;
  HandleID timerID_ = 0;
  void* hostTimer_ = nullptr;
  void* timerView_ = nullptr;  // the view whose frame runs the tick; null for the handler's loop
  ComponentID componentID_ = 0;
  const factoryPrograms* programs_ = nullptr;
  std::vector<double> before_;  // by position in the programs' reported parameters
  bool editsDue_ = false;
  bool restartDue_ = false;
};

}  // namespace corvan::bridge
