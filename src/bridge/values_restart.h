// paramValuesRestart: tells the host that an instance's parameter values changed under it (a
// factory program was loaded) with restartComponent(kParamValuesChanged). The call always comes
// from a tick of the host's run loop, never from inside the host call that caused it: hosts
// hold locks around setParamNormalized and state loading that their restartComponent takes
// too, so a synchronous call would deadlock them.
#pragma once

#include <cstdint>
#include <vector>

#include "bridge/handlers.h"

namespace corvan::bridge {

struct componentWrapper;
class factoryPrograms;

class paramValuesRestart {
 public:
  // Often enough that the host's controls follow a program at once, rarely enough to cost
  // nothing while a parked program waits for the audio thread.
  static constexpr uint64_t tickMilliseconds = 20;

  paramValuesRestart() = default;
  paramValuesRestart(const paramValuesRestart&) = delete;
  paramValuesRestart& operator=(const paramValuesRestart&) = delete;
  ~paramValuesRestart() { stop(); }

  // [main thread] One restart on a later tick, once `programs` holds no parked selection (the
  // values the host must read are then in place). Requests before that tick merge into one.
  // Without a run loop (no view frame offering one, no component handler answering IRunLoop)
  // nothing is sent: the audio thread's output parameter changes carry the values instead.
  void request(componentWrapper& wrapper, const factoryPrograms* programs);
  // [main thread] Stops a waiting restart; at termination nothing may reach the host any more.
  void stop();

  // [UI thread] The host-side plug views of the instance, whose frames may offer a run loop.
  void addView(void* native);
  void removeView(void* native);

 private:
  // Starts the tick on the first run loop offered; false when there is none.
  bool startTimer(componentWrapper& wrapper);
  void tick();

  std::vector<void*> views_;
  HandleID timerID_ = 0;
  void* hostTimer_ = nullptr;
  void* timerView_ = nullptr;  // the view whose frame runs the tick; null for the handler's loop
  ComponentID componentID_ = 0;
  const factoryPrograms* programs_ = nullptr;
};

}  // namespace corvan::bridge
