// The editor's timers under hosts that idle at their own rates: a timer fires at most once per
// idle call, keeps its own rate when the host idles faster, and never bursts after a pause.
#include "lv2/ui/idle_timers.h"

#include <gtest/gtest.h>

namespace corvan::lv2::ui {
namespace {

using namespace std::chrono_literals;

TEST(IdleTimersTest, FiresOncePerDueIdleWhateverTheHostsRate) {
  const struct {
    const char* name;
    std::chrono::nanoseconds idleEvery;
    int idles;
    int fired;  // of a 16 ms timer
  } hosts[] = {
      {"25 Hz", 40ms, 25, 25},
      {"60 Hz", 16667us, 60, 60},
      {"200 Hz", 5ms, 200, 62},  // its own rate: one tick per 16 ms
  };
  for (const auto& host : hosts) {
    idleTimers timers;
    int fired = 0;
    const auto start = idleTimers::Clock::now();
    timers.Start(16ms, [&] { ++fired; });
    for (int i = 1; i <= host.idles; ++i) timers.Idle(start + 1ms + host.idleEvery * i);
    EXPECT_EQ(fired, host.fired) << host.name;
  }
}

TEST(IdleTimersTest, APauseGivesOneTickNotABurst) {
  idleTimers timers;
  int fired = 0;
  const auto start = idleTimers::Clock::now();
  timers.Start(16ms, [&] { ++fired; });
  timers.Idle(start + 2s);
  EXPECT_EQ(fired, 1);
  timers.Idle(start + 2s + 10ms);
  EXPECT_EQ(fired, 1);
  timers.Idle(start + 2s + 17ms);
  EXPECT_EQ(fired, 2);
}

TEST(IdleTimersTest, ATickMayStopItselfAndOthersAndStartNewOnes) {
  idleTimers timers;
  std::vector<int> ticks;
  plugin::StopTimerFunction stopFirst;
  plugin::StopTimerFunction stopSecond;
  stopFirst = timers.Start(1ms, [&] {
    ticks.push_back(1);
    stopFirst();
    stopSecond();
    timers.Start(1ms, [&] { ticks.push_back(3); });
  });
  stopSecond = timers.Start(1ms, [&] { ticks.push_back(2); });
  const auto start = idleTimers::Clock::now();
  timers.Idle(start + 10ms);
  EXPECT_EQ(ticks, std::vector<int>{1});
  timers.Idle(start + 20ms);
  EXPECT_EQ(ticks, (std::vector<int>{1, 3}));
  timers.StopAll();
  EXPECT_TRUE(timers.Empty());
  stopFirst();  // stopping again, even after StopAll, does nothing
}

}  // namespace
}  // namespace corvan::lv2::ui
