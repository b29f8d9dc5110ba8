// Sorted MIDI event queues.
#include "framework/midi/event_queue.h"

#include <algorithm>
#include <mutex>

namespace corvan::midi {

EventQueue::EventQueue() { events.reserve(defaultQueueCapacity); }

void EventQueue::Add(const Event& event) {
  std::unique_lock lock(eventsMutex);
  const auto position =
      std::upper_bound(events.begin(), events.end(), event.Offset,
                       [](int32_t offset, const Event& queued) { return offset < queued.Offset; });
  events.insert(position, event);
}

std::vector<Event>& EventQueue::AppendAllEvents(std::vector<Event>& dst) const {
  std::shared_lock lock(eventsMutex);
  dst.insert(dst.end(), events.begin(), events.end());
  return dst;
}

void EventQueue::Clear() {
  std::unique_lock lock(eventsMutex);
  events.clear();
}

void EventQueue::Reserve(size_t count) {
  std::unique_lock lock(eventsMutex);
  events.reserve(count);
}

size_t EventQueue::Size() const {
  std::shared_lock lock(eventsMutex);
  return events.size();
}

size_t EventQueue::Capacity() const {
  std::shared_lock lock(eventsMutex);
  return events.capacity();
}

}  // namespace corvan::midi
