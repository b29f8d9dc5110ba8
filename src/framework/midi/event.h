// The framework's compact MIDI event record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvan::midi {

enum EventType : uint8_t {
  EventTypeNoteOff = 0,
  EventTypeNoteOn = 1,
  EventTypePolyPressure = 2,
  EventTypeControlChange = 3,
  EventTypeProgramChange = 4,
  EventTypeChannelPressure = 5,
  EventTypePitchBend = 6,
  EventTypeSystemExclusive = 7,
  EventTypeClock = 8,
  EventTypeStart = 9,
  EventTypeStop = 10,
  EventTypeContinue = 11,
  EventTypeReset = 12,
  EventTypeActiveSensing = 13,
};

// "NoteOff", "NoteOn", ... ; "EventType(%d)" for a value without a name.
std::string EventTypeName(EventType type);

struct Event {
  std::vector<uint8_t> SysEx;  // system-exclusive payload, empty for other types
  int32_t Offset = 0;          // sample position within the current block or sub-block
  int16_t Bend = 0;
  EventType Type = EventTypeNoteOff;
  uint8_t Channel = 0;  // 0-15
  uint8_t Data1 = 0;    // note or controller number
  uint8_t Data2 = 0;    // velocity, pressure or controller value

  // Data1 for NoteOff, NoteOn and PolyPressure, else 0.
  uint8_t Note() const;
  // Data2 for NoteOff and NoteOn, else 0.
  uint8_t Velocity() const;
  // A copy moved by `delta` samples.
  Event ShiftOffset(int32_t delta) const;
  // For diagnostics: "NoteOn{ch:0, note:60, vel:100, offset:12}".
  std::string String() const;
};

Event NewNoteOn(uint8_t channel, uint8_t note, uint8_t velocity, int32_t offset);
Event NewNoteOff(uint8_t channel, uint8_t note, uint8_t velocity, int32_t offset);

}  // namespace corvan::midi
