// Sorted MIDI event queues.
#include "framework/midi/event_queue.h"

#include <algorithm>
#include <mutex>

namespace corvan::midi {

// Keeps events sorted by offset behind a shared mutex, which changes take exclusively and copying
// readers share. Changes to the list's contents update an atomic count before the lock is
// released, so emptiness and size can be read without locking.
EventQueue::EventQueue() { events.reserve(defaultQueueCapacity); }

void EventQueue::Add(const Event& event) {
  std::unique_lock lock(eventsMutex);
  const auto position =
      std::upper_bound(events.begin(), events.end(), event.Offset,
                       [](int32_t offset, const Event& queued) { return offset < queued.Offset; });
  events.insert(position, event);
  eventCount.store(events.size(), std::memory_order_release);
}

std::vector<Event>& EventQueue::AppendAllEvents(std::vector<Event>& dst) const {
  if (eventCount.load(std::memory_order_acquire) == 0) return dst;
  std::shared_lock lock(eventsMutex);
  // Copies the events and leaves them queued; emptying the queue is a separate call.
  dst.insert(dst.end(), events.begin(), events.end());
  return dst;
}

void EventQueue::clearEvents() {
  std::unique_lock lock(eventsMutex);
  events.clear();
  eventCount.store(0, std::memory_order_release);
}

void EventQueue::Reserve(size_t count) {
  std::unique_lock lock(eventsMutex);
  events.reserve(count);
}

size_t EventQueue::Size() const { return eventCount.load(std::memory_order_acquire); }

size_t EventQueue::Capacity() const {
  std::shared_lock lock(eventsMutex);
  return events.capacity();
}

}  // namespace corvan::midi
