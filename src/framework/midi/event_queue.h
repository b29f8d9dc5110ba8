// Queues of MIDI events kept sorted by sample offset, and the input/output pair a process
// context owns.
#pragma once

#include <atomic>
#include <cstddef>
#include <shared_mutex>
#include <vector>

#include "framework/midi/event.h"

namespace corvan::midi {

inline constexpr size_t defaultQueueCapacity = 128;

// Every operation that touches the events takes the queue's lock, so a processor may fill a
// queue from another thread while the audio thread drains it; on an empty queue Clear, Size
// and AppendAllEvents answer from the event count alone, without the lock. Storage is reused:
// adding allocates only when the queue holds more events than ever before.
class EventQueue {
 public:
  EventQueue();

  // Inserts after every queued event whose Offset is less than or equal to the new one, so the
  // queue stays sorted and events at one offset keep their arrival order.
  void Add(const Event& event);
  // Appends all queued events to `dst` and returns it.
  std::vector<Event>& AppendAllEvents(std::vector<Event>& dst) const;
  // Empties the queue, releasing the payloads, and keeps the storage. Inline: the audio thread
  // clears both queues for every block and sub-block, nearly always empty ones, and an empty
  // queue is answered from the count alone.
  void Clear() {
    if (eventCount.load(std::memory_order_acquire) != 0) clearEvents();
  }
  // Grows the capacity to at least `count`, keeping the events.
  void Reserve(size_t count);

  size_t Size() const;
  bool Empty() const { return Size() == 0; }
  size_t Capacity() const;

 private:
  void clearEvents();

  // Guards events; taken by whichever thread adds, drains or clears (in this system only the
  // audio thread, and by setup while processing is off).
  mutable std::shared_mutex eventsMutex;
  std::vector<Event> events;
  // events.size(), stored under eventsMutex after every change; acquire/release so a reader
  // that sees a count also sees the events it counts once it takes the lock.
  std::atomic<size_t> eventCount{0};
};

class EventBuffer {
 public:
  void AddInputEvent(const Event& event) { inputQueue.Add(event); }
  void AddOutputEvent(const Event& event) { outputQueue.Add(event); }
  std::vector<Event>& AppendInputEvents(std::vector<Event>& dst) const {
    return inputQueue.AppendAllEvents(dst);
  }
  std::vector<Event>& AppendOutputEvents(std::vector<Event>& dst) const {
    return outputQueue.AppendAllEvents(dst);
  }
  bool HasInputEvents() const { return !inputQueue.Empty(); }
  void ClearInput() { inputQueue.Clear(); }
  void ClearOutput() { outputQueue.Clear(); }
  void ClearAll() {
    inputQueue.Clear();
    outputQueue.Clear();
  }
  void ReserveOutputEvents(size_t count) { outputQueue.Reserve(count); }

  const EventQueue& Input() const { return inputQueue; }
  const EventQueue& Output() const { return outputQueue; }

 private:
  EventQueue inputQueue;
  EventQueue outputQueue;
};

}  // namespace corvan::midi
