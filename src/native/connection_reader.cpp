// The reading task: drain xcb's queue, then sleep in poll on the connection and a wake-up
// descriptor, so that stopping never has to close a connection another thread is blocked on.
#include "native/connection_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace corvan::native {

ConnectionReader::~ConnectionReader() { Stop(); }

bool ConnectionReader::Start(xcb_connection_t* connection, EventHandler handler,
                             std::function<void()> onEnd) {
  if (thread.joinable()) return false;
  wakeDescriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeDescriptor < 0) return false;
  conn = connection;
  handle = std::move(handler);
  ended = std::move(onEnd);
  stopping.store(false);
  try {
    thread = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    close(wakeDescriptor);
    wakeDescriptor = -1;
    return false;
  }
  return true;
}

void ConnectionReader::Wake() {
  if (wakeDescriptor < 0) return;
  const uint64_t one = 1;
  // A full counter already means "wake up"; nothing else can go wrong worth reporting.
  [[maybe_unused]] ssize_t written = write(wakeDescriptor, &one, sizeof one);
}

void ConnectionReader::RequestStop() {
  stopping.store(true);
  Wake();
}

void ConnectionReader::Stop() {
  if (thread.joinable()) {
    RequestStop();
    thread.join();
  }
  if (wakeDescriptor >= 0) {
    close(wakeDescriptor);
    wakeDescriptor = -1;
  }
}

void ConnectionReader::run() {
  // Nothing may escape a thread of ours into the host: a failure (out of memory) in the loop
  // ends the task as if its connection had ended.
  try {
    loop();
  } catch (...) {
  }
  try {
    if (ended) ended();
  } catch (...) {
  }
}

void ConnectionReader::loop() {
  const int connectionDescriptor = xcb_get_file_descriptor(conn);
  for (;;) {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(conn)) {
      const bool keepGoing = handle(raw);
      std::free(raw);
      if (!keepGoing) return;
    }
    if (stopping.load() || xcb_connection_has_error(conn) != 0) return;
    pollfd descriptors[2] = {{connectionDescriptor, POLLIN, 0}, {wakeDescriptor, POLLIN, 0}};
    if (poll(descriptors, 2, -1) < 0 && errno != EINTR) return;
    if ((descriptors[1].revents & POLLIN) != 0) {
      uint64_t count = 0;
      [[maybe_unused]] ssize_t got = read(wakeDescriptor, &count, sizeof count);
    }
  }
}

}  // namespace corvan::native
