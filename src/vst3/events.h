// IEventList and the Event record with its note members.
#pragma once

#include "vst3/base.h"

namespace corvan::vst3 {

// Lays out in memory the events that a host and a plug-in exchange for one audio block. An
// IEventList pointer leads to a table of function pointers, and each call passes the object back
// as self. getEvent fills a fixed-size Event, whose type tells which union member to read. The
// static_asserts pin sizes and offsets for 8-byte pointers, so a changed field that shifts them
// stops the build.
inline constexpr Uid kIEventListIid =
    Uid::FromWords(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

struct NoteOnEvent {
  int16 channel;
  int16 pitch;
  float tuning;
  float velocity;
  int32 length;
  int32 noteId;
};
static_assert(sizeof(NoteOnEvent) == 20);
static_assert(offsetof(NoteOnEvent, velocity) == 8 && offsetof(NoteOnEvent, noteId) == 16);

// Field order differs from NoteOnEvent: velocity comes before noteId and tuning.
struct NoteOffEvent {
  int16 channel;
  int16 pitch;
  float velocity;
  int32 noteId;
  float tuning;
};
static_assert(sizeof(NoteOffEvent) == 16);
static_assert(offsetof(NoteOffEvent, velocity) == 4 && offsetof(NoteOffEvent, tuning) == 12);

struct DataEvent {
  static constexpr uint32 kMidiSysEx = 0;
  uint32 size;
  uint32 type;
  // Only the address is held here, so copying an Event does not copy the payload.
  const uint8* bytes;
};
static_assert(sizeof(DataEvent) == 16);

struct PolyPressureEvent {
  int16 channel;
  int16 pitch;
  float pressure;
  int32 noteId;
};
static_assert(sizeof(PolyPressureEvent) == 12);

struct NoteExpressionValueEvent {
  uint32 typeId;
  int32 noteId;
  double value;
};
static_assert(sizeof(NoteExpressionValueEvent) == 16);

// textLen ends at byte 12, so 4 bytes of padding align text at 16. The resulting 24 bytes are the
// union's largest member and bring Event to 24 + 24 = 48.
struct NoteExpressionTextEvent {
  uint32 typeId;
  int32 noteId;
  uint32 textLen;
  const TChar* text;
};
static_assert(sizeof(NoteExpressionTextEvent) == 24);

struct ChordEvent {
  int16 root;
  int16 bassNote;
  int16 mask;
  uint16 textLen;
  const TChar* text;
};
static_assert(sizeof(ChordEvent) == 16);

// Three 16-bit fields end at byte 6, and 2 bytes of padding put text at 8, where ChordEvent's four
// fields put it without padding.
struct ScaleEvent {
  int16 root;
  int16 mask;
  uint16 textLen;
  const TChar* text;
};
static_assert(sizeof(ScaleEvent) == 16);

struct LegacyMIDICCOutEvent {
  uint8 controlNumber;
  int8 channel;
  int8 value;
  int8 value2;
};
static_assert(sizeof(LegacyMIDICCOutEvent) == 4);

struct Event {
  static constexpr uint16 kNoteOnEvent = 0;
  static constexpr uint16 kNoteOffEvent = 1;
  static constexpr uint16 kDataEvent = 2;
  static constexpr uint16 kPolyPressureEvent = 3;
  static constexpr uint16 kNoteExpressionValueEvent = 4;
  static constexpr uint16 kNoteExpressionTextEvent = 5;
  static constexpr uint16 kChordEvent = 6;
  static constexpr uint16 kScaleEvent = 7;
  // Highest uint16 value, so type has to stay unsigned: an int16 would hold -1 and never compare
  // equal.
  static constexpr uint16 kLegacyMIDICCOutEvent = 65535;
  static constexpr uint16 kIsLive = 1;

  int32 busIndex;
  int32 sampleOffset;
  TQuarterNotes ppqPosition;
  uint16 flags;
  uint16 type;
  union {  // starts at 24, after 4 bytes of padding
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    PolyPressureEvent polyPressure;
    NoteExpressionValueEvent noteExpressionValue;
    NoteExpressionTextEvent noteExpressionText;
    ChordEvent chord;
    ScaleEvent scale;
    LegacyMIDICCOutEvent midiCCOut;
  };
};
static_assert(sizeof(Event) == 48 && alignof(Event) == 8);
static_assert(offsetof(Event, flags) == 16 && offsetof(Event, type) == 18);
static_assert(offsetof(Event, noteOn) == 24 && offsetof(Event, noteOff) == 24);
static_assert(offsetof(Event, midiCCOut) == 24);

// IEventList. [audio thread] during process; the list and its events belong to the host.
struct IEventListVtbl {
  FUnknownVtbl unknown;
  int32 (*getEventCount)(void* self);
  tresult (*getEvent)(void* self, int32 index, Event* event);
  tresult (*addEvent)(void* self, Event* event);
};
static_assert(sizeof(IEventListVtbl) == 6 * sizeof(void*));

struct IEventList {
  const IEventListVtbl* vtbl;
};

}  // namespace corvan::vst3
