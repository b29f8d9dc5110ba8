// A task that reads one xcb connection on a thread of its own until it is stopped or the
// connection ends. Used by passive windows (to drain their events) and by the clipboard owner.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <functional>
#include <thread>

namespace corvan::native {

class ConnectionReader {
 public:
  // `handle` gets every event and error read; returning false ends the task.
  using EventHandler = std::function<bool(xcb_generic_event_t*)>;

  ConnectionReader() = default;
  ~ConnectionReader();
  ConnectionReader(const ConnectionReader&) = delete;
  ConnectionReader& operator=(const ConnectionReader&) = delete;

  // Starts the task; false when the wake-up descriptor or the thread cannot be made. `ended`
  // runs once on the task when its loop is over, for whatever reason. The connection must
  // stay open while the loop runs (stop first, or disconnect from `ended`).
  bool Start(xcb_connection_t* conn, EventHandler handle, std::function<void()> ended = {});
  // Makes the task look at xcb's event queue again: another thread's round trip on the same
  // connection may have queued events without the socket becoming readable for the task.
  void Wake();
  // Asks the task to end without waiting for it (safe while holding locks the task takes).
  void RequestStop();
  // Asks the task to end and waits for it. Never called from the task itself, nor while
  // holding a lock that the task's callbacks take.
  void Stop();

 private:
  void run();
  void loop();

  xcb_connection_t* conn = nullptr;
  EventHandler handle;
  std::function<void()> ended;
  int wakeDescriptor = -1;
  // Set by Stop on the stopping thread, read by the task.
  std::atomic<bool> stopping{false};
  std::thread thread;
};

}  // namespace corvan::native
