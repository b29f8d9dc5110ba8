// The editor's timers driven by the host's idle calls. Hosts idle a UI at their own rate (25 to
// 60 times a second), so a timer fires at most once per idle call, once it is due; a late idle
// call never fires a burst of catch-up ticks.
// [UI thread] only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/editor/editor.h"

namespace corvan::lv2::ui {

class idleTimers {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts a timer that first fires at the first idle call an interval from now.
  plugin::StopTimerFunction Start(std::chrono::nanoseconds interval, std::function<void()> tick);
  // One idle call at `now`: each due timer fires once. A tick may start and stop timers.
  void Idle(Clock::time_point now);
  // Stops every timer.
  void StopAll();
  bool Empty() const { return timers_->empty(); }

 private:
  struct timer {
    uint64_t id;
    std::chrono::nanoseconds interval;
    Clock::time_point due;
    std::function<void()> tick;
  };
  // Shared with the stop functions, which may outlive this object (they then do nothing).
  std::shared_ptr<std::vector<timer>> timers_ = std::make_shared<std::vector<timer>>();
  uint64_t nextID_ = 1;
};

}  // namespace corvan::lv2::ui
