// MIDI between the host and the process context: the host's note events of a block become
// framework events published sub-block by sub-block, and the notes a processor queues are sent
// to the host's output event list after each ProcessAudio call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/bus/configuration.h"
#include "framework/midi/event.h"
#include "framework/process/context.h"
#include "tables/host_api.h"

namespace corvan::bridge {

// v · 127 rounded half away from zero, limited to 0..127. NaN gives 0.
uint8_t velocityToMIDI(float velocity);

// [audio thread] Empties `blockEvents` and fills it with the host list's note-ons and
// note-offs in list order; other event types and failed reads are dropped. Allocates only
// when a block holds more events than the list's capacity. Inline for the usual block, which
// has no list or an empty one: the conversion's set-up would cost more than the check.
void convertInputEvents(void* hostList, int32_t count, std::vector<midi::Event>& blockEvents);
inline void collectInputEvents(void* hostList, std::vector<midi::Event>& blockEvents) {
  blockEvents.clear();
  const int32_t count = hostList == nullptr ? 0 : tables::eventCountOf(hostList);
  if (count > 0) convertInputEvents(hostList, count, blockEvents);
}

// [audio thread] Replaces the context's input queue with the block events at
// start <= Offset < end, rebased by -start.
// Inline, like the two below: a layout without event buses and a block without notes (the
// usual case) then costs two count checks per sub-block instead of calls.
void addBlockEvents(process::Context& context, std::span<const midi::Event> blockEvents,
                    std::ptrdiff_t start, std::ptrdiff_t end);
inline void publishInputEvents(process::Context& context, std::span<const midi::Event> blockEvents,
                               std::ptrdiff_t start, std::ptrdiff_t end) {
  context.ClearInputEvents();
  if (!blockEvents.empty()) addBlockEvents(context, blockEvents, start, end);
}

// [audio thread] Sends the notes of the context's output queue to `hostList` at sample offset
// start + Offset, when there is a host list and an active event output bus; then empties the
// queue. `scratch` is the reusable drain list.
void sendOutputNotes(process::Context& context, std::vector<midi::Event>& scratch,
                     const bus::Info& noteOutputBus, void* hostList, std::ptrdiff_t start);
inline void sendOutputEvents(process::Context& context, std::vector<midi::Event>& scratch,
                             const std::optional<bus::Info>& noteOutputBus, void* hostList,
                             std::ptrdiff_t start) {
  if (hostList != nullptr && noteOutputBus) {
    sendOutputNotes(context, scratch, *noteOutputBus, hostList, start);
  }
  // Emptied even when nothing could be sent: notes left behind would otherwise be sent after a
  // later sub-block of this block, at the later sub-block's base.
  context.ClearOutputEvents();
}

}  // namespace corvan::bridge
