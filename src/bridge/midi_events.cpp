// Conversion of host note events to framework events and back. Host objects are reached only
// through the accessors of tables/host_api.h, which tolerate null tables and methods.
#include "bridge/midi_events.h"

#include <cmath>

#include "tables/host_api.h"

namespace corvan::bridge {
namespace {

// Host notes enter through convertInputEvents, which leaves their offsets counted from the start
// of the host's block. For each sub-block, addBlockEvents copies the notes that fall inside it
// into the context with offsets counted from the sub-block's start, and sendOutputNotes goes the
// other way, adding that start back. The functions keep no state between calls: the event vectors
// belong to the caller.
constexpr uint8_t kMaxDataValue = 127;
constexpr uint8_t kMaxChannel = 15;

}  // namespace

uint8_t velocityToMIDI(float velocity) {
  // Half velocity gives 0.5 · 127 = 63.5, which rounds to 64.
  const double rounded = std::round(static_cast<double>(velocity) * 127.0);
  // The comparisons are written so that NaN (which fails both) cannot reach the conversion.
  if (!(rounded > 0)) return 0;
  // Catches infinity and velocities above 1; the cast below is defined only for values that fit
  // the byte.
  if (rounded > kMaxDataValue) return kMaxDataValue;
  return static_cast<uint8_t>(rounded);
}

void convertInputEvents(void* hostList, int32_t count, std::vector<midi::Event>& blockEvents) {
  for (int32_t index = 0; index < count; ++index) {
    vst3::Event event{};
    // A failed read skips this index only; later events are still converted.
    if (getEvent(hostList, index, &event) != vst3::kResultOk) continue;
    switch (getEventType(&event)) {
      case vst3::Event::kNoteOnEvent: {
        const vst3::NoteOnEvent* note = getNoteOnEvent(&event);
        blockEvents.push_back(midi::NewNoteOn(static_cast<uint8_t>(note->channel & 0xFF),
                                              static_cast<uint8_t>(note->pitch & 0xFF),
                                              velocityToMIDI(note->velocity), event.sampleOffset));
        break;
      }
      case vst3::Event::kNoteOffEvent: {
        const vst3::NoteOffEvent* note = getNoteOffEvent(&event);
        blockEvents.push_back(midi::NewNoteOff(static_cast<uint8_t>(note->channel & 0xFF),
                                               static_cast<uint8_t>(note->pitch & 0xFF),
                                               velocityToMIDI(note->velocity), event.sampleOffset));
        break;
      }
      default:
        break;  // only notes are converted
    }
  }
}

void addBlockEvents(process::Context& context, std::span<const midi::Event> blockEvents,
                    std::ptrdiff_t start, std::ptrdiff_t end) {
  for (const midi::Event& event : blockEvents) {
    // The end is exclusive, so a note on a boundary is delivered once: with sub-blocks 0-64 and
    // 64-128, offset 64 belongs to the second and becomes 0 there. The whole list is scanned, so
    // it needn't be sorted.
    if (event.Offset < start || event.Offset >= end) continue;
    context.AddInputEvent(event.ShiftOffset(static_cast<int32_t>(-start)));
  }
}

void sendOutputNotes(process::Context& context, std::vector<midi::Event>& scratch,
                     const bus::Info& noteOutputBus, void* hostList, std::ptrdiff_t start) {
  if (noteOutputBus.Active()) {
    // This appends, so `scratch` must arrive empty; the clear after the loop keeps that true for
    // the next call.
    context.AppendOutputEvents(scratch);
    const std::ptrdiff_t samples = context.NumSamples();
    for (const midi::Event& event : scratch) {
      // Offsets are still relative to the sub-block here; with start 64, a note at 10 is sent at
      // 74.
      if (event.Offset < 0 || event.Offset >= samples) continue;
      if (event.Note() > kMaxDataValue || event.Velocity() > kMaxDataValue) continue;
      if (event.Channel > kMaxChannel) continue;
      if (event.Type != midi::EventTypeNoteOn && event.Type != midi::EventTypeNoteOff) continue;
      addOutputNote(hostList, static_cast<int32_t>(start + event.Offset), event.Channel,
                    event.Note(), event.Velocity(), event.Type == midi::EventTypeNoteOn ? 1 : 0);
    }
    scratch.clear();
  }
}

}  // namespace corvan::bridge
