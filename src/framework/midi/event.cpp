// MIDI event accessors and text form.
#include "framework/midi/event.h"

#include "errors/format.h"

namespace corvan::midi {

// Names MIDI event types, reads and prints events, and creates note events. Data1 and Data2 mean
// different things for different types, so the accessors and String pick the meaning from Type.
// The name table and the accessors' comparisons both rely on the numeric order of EventType, so
// renumbering it means revisiting them.
std::string EventTypeName(EventType type) {
  static constexpr const char* kNames[] = {"NoteOff",       "NoteOn",        "PolyPressure",
                                           "ControlChange", "ProgramChange", "ChannelPressure",
                                           "PitchBend",     "SysEx",         "Clock",
                                           "Start",         "Stop",          "Continue",
                                           "Reset",         "ActiveSensing"};
  // The underlying type is unsigned, so an upper bound is enough. The 14 names cover 0 to 13, and
  // 14 prints as "EventType(14)".
  if (type < std::size(kNames)) return kNames[type];
  return Sprintf("EventType(%d)", static_cast<int>(type));
}

// NoteOff, NoteOn and PolyPressure are 0, 1 and 2, so one comparison selects the types that carry
// a note.
uint8_t Event::Note() const { return Type <= EventTypePolyPressure ? Data1 : 0; }

uint8_t Event::Velocity() const { return Type <= EventTypeNoteOn ? Data2 : 0; }

Event Event::ShiftOffset(int32_t delta) const {
  Event shifted = *this;
  // The result is not clamped: offset 12 moved by -20 becomes -8.
  shifted.Offset = Offset + delta;
  return shifted;
}

std::string Event::String() const {
  std::string part;
  switch (Type) {
    case EventTypeNoteOff:
    case EventTypeNoteOn:
      part = Sprintf("ch:%d, note:%d, vel:%d, ", Channel, Data1, Data2);
      break;
    case EventTypePolyPressure:
      part = Sprintf("ch:%d, note:%d, pressure:%d, ", Channel, Data1, Data2);
      break;
    case EventTypeControlChange:
      part = Sprintf("ch:%d, ctrl:%d, val:%d, ", Channel, Data1, Data2);
      break;
    case EventTypeProgramChange:
      part = Sprintf("ch:%d, prog:%d, ", Channel, Data1);
      break;
    case EventTypeChannelPressure:
      part = Sprintf("ch:%d, pressure:%d, ", Channel, Data1);
      break;
    case EventTypePitchBend:
      part = Sprintf("ch:%d, val:%d, ", Channel, Bend);
      break;
    case EventTypeSystemExclusive:
      // Prints the payload's length, not its bytes, which keeps the line short.
      part = Sprintf("bytes:%d, ", SysEx.size());
      break;
    // Types without a case print their offset alone, as in "Clock{offset:0}".
    default:
      break;
  }
  return EventTypeName(Type) + "{" + part + Sprintf("offset:%d}", Offset);
}

Event NewNoteOn(uint8_t channel, uint8_t note, uint8_t velocity, int32_t offset) {
  Event event;
  // A velocity of 0 stays a NoteOn; nothing here turns it into a NoteOff.
  event.Type = EventTypeNoteOn;
  event.Channel = channel;
  event.Data1 = note;
  event.Data2 = velocity;
  event.Offset = offset;
  return event;
}

Event NewNoteOff(uint8_t channel, uint8_t note, uint8_t velocity, int32_t offset) {
  Event event = NewNoteOn(channel, note, velocity, offset);
  event.Type = EventTypeNoteOff;
  return event;
}

}  // namespace corvan::midi
