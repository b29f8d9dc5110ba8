// Starting, firing on idle calls and stopping the editor's timers.
#include "lv2/ui/idle_timers.h"

#include <algorithm>

namespace corvan::lv2::ui {

plugin::StopTimerFunction idleTimers::Start(std::chrono::nanoseconds interval,
                                            std::function<void()> tick) {
  const uint64_t id = nextID_++;
  timers_->push_back({id, interval, Clock::now() + interval, std::move(tick)});
  std::weak_ptr<std::vector<timer>> timers = timers_;
  return [timers, id] {
    if (auto list = timers.lock()) {
      std::erase_if(*list, [id](const timer& running) { return running.id == id; });
    }
  };
}

void idleTimers::Idle(Clock::time_point now) {
  // By id, not by position: a tick may stop any timer (its own included) or start new ones,
  // and a timer started during this call waits for the next.
  std::vector<uint64_t> due;
  for (const timer& running : *timers_) {
    if (running.due <= now) due.push_back(running.id);
  }
  for (uint64_t id : due) {
    auto found = std::find_if(timers_->begin(), timers_->end(),
                              [id](const timer& running) { return running.id == id; });
    if (found == timers_->end()) continue;
    // On the timer's own schedule while the host idles often enough; after a late idle call
    // a whole interval from now, so that the next call does not fire a catch-up tick.
    found->due += found->interval;
    if (found->due <= now) found->due = now + found->interval;
    const std::function<void()> tick = found->tick;  // a copy: the tick may stop its timer
    tick();
  }
}

void idleTimers::StopAll() { timers_->clear(); }

}  // namespace corvan::lv2::ui
