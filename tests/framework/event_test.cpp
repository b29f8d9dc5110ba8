// MIDI events and their queues.
#include "framework/midi/event.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/midi/event_queue.h"

namespace corvan::midi {
namespace {

// Channel 3 and offset 12 are fixed here, and the expected strings in TextForm spell both out, so
// changing either value breaks those cases.
Event eventOf(EventType type, uint8_t data1, uint8_t data2) {
  Event event;
  event.Type = type;
  event.Channel = 3;
  event.Data1 = data1;
  event.Data2 = data2;
  event.Offset = 12;
  return event;
}

TEST(EventTest, AccessorsDependOnTheType) {
  struct Case {
    EventType type;
    uint8_t note;
    uint8_t velocity;
  };
  // Every event gets data bytes 60 and 90, so a zero in this table means the accessor ignores the
  // byte for that type. PolyPressure has a note but no velocity: its second byte is a pressure.
  const Case cases[] = {{EventTypeNoteOff, 60, 90},       {EventTypeNoteOn, 60, 90},
                        {EventTypePolyPressure, 60, 0},   {EventTypeControlChange, 0, 0},
                        {EventTypeChannelPressure, 0, 0}, {EventTypeActiveSensing, 0, 0}};
  for (const Case& c : cases) {
    Event event = eventOf(c.type, 60, 90);
    EXPECT_EQ(event.Note(), c.note) << EventTypeName(c.type);
    EXPECT_EQ(event.Velocity(), c.velocity) << EventTypeName(c.type);
  }
  Event note = NewNoteOn(1, 64, 100, 7);
  EXPECT_EQ(note.Type, EventTypeNoteOn);
  // The shift returns a changed copy: 7 - 3 gives 4 here, while the next check still finds 7 in
  // the original.
  EXPECT_EQ(note.ShiftOffset(-3).Offset, 4);
  EXPECT_EQ(note.Offset, 7);
}

TEST(EventTest, TextForm) {
  Event bend = eventOf(EventTypePitchBend, 0, 0);
  // The bend is held apart from the data bytes, which stay 0 here, so the -200 in the expected
  // text can only come from this field.
  bend.Bend = -200;
  Event sysex = eventOf(EventTypeSystemExclusive, 0, 0);
  // The text form gives just the byte count, and the framing bytes 0xF0 and 0xF7 are part of the
  // 4.
  sysex.SysEx = {0xF0, 1, 2, 0xF7};
  Event unknown = eventOf(static_cast<EventType>(42), 0, 0);
  struct Case {
    Event event;
    std::string want;
  };
  const Case cases[] = {
      {eventOf(EventTypeNoteOn, 60, 100), "NoteOn{ch:3, note:60, vel:100, offset:12}"},
      {eventOf(EventTypeNoteOff, 61, 0), "NoteOff{ch:3, note:61, vel:0, offset:12}"},
      {eventOf(EventTypePolyPressure, 60, 5), "PolyPressure{ch:3, note:60, pressure:5, offset:12}"},
      {eventOf(EventTypeControlChange, 7, 127), "ControlChange{ch:3, ctrl:7, val:127, offset:12}"},
      {eventOf(EventTypeProgramChange, 9, 0), "ProgramChange{ch:3, prog:9, offset:12}"},
      {eventOf(EventTypeChannelPressure, 44, 0), "ChannelPressure{ch:3, pressure:44, offset:12}"},
      {bend, "PitchBend{ch:3, val:-200, offset:12}"},
      {sysex, "SysEx{bytes:4, offset:12}"},
      {eventOf(EventTypeClock, 0, 0), "Clock{offset:12}"},
      {unknown, "EventType(42){offset:12}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.event.String(), c.want);
  EXPECT_EQ(EventTypeName(EventTypeActiveSensing), "ActiveSensing");
  EXPECT_EQ(EventTypeName(EventTypeContinue), "Continue");
}

TEST(EventQueueTest, SortedInsertionKeepsArrivalOrderAtOneOffset) {
  EventQueue queue;
  // The second argument numbers the events by arrival. Offsets arrive as 300, 10, 10, 0, 300, so a
  // stable order by offset drains them as 4, 2, 3, 1, 5.
  queue.Add(NewNoteOn(0, 1, 1, 300));
  queue.Add(NewNoteOn(0, 2, 1, 10));
  queue.Add(NewNoteOn(0, 3, 1, 10));
  queue.Add(NewNoteOn(0, 4, 1, 0));
  queue.Add(NewNoteOn(0, 5, 1, 300));
  std::vector<Event> drained;
  queue.AppendAllEvents(drained);
  std::vector<std::pair<int32_t, int>> got;
  for (const Event& event : drained) got.emplace_back(event.Offset, event.Data1);
  EXPECT_EQ(got,
            (std::vector<std::pair<int32_t, int>>{{0, 4}, {10, 2}, {10, 3}, {300, 1}, {300, 5}}));
}

TEST(EventQueueTest, ClearKeepsStorageAndReserveGrowsIt) {
  EventQueue queue;
  EXPECT_EQ(queue.Capacity(), defaultQueueCapacity);
  for (int i = 0; i < 200; ++i) queue.Add(NewNoteOn(0, 1, 1, i));
  const size_t grown = queue.Capacity();
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.Capacity(), grown);
  queue.Add(NewNoteOn(0, 1, 1, 5));
  // One event is queued at this point, so the size check below shows that growing the storage
  // keeps the contents.
  queue.Reserve(1000);
  EXPECT_GE(queue.Capacity(), 1000u);
  EXPECT_EQ(queue.Size(), 1u);
}

TEST(EventBufferTest, QueuesAreSeparate) {
  EventBuffer buffer;
  buffer.AddInputEvent(NewNoteOn(0, 60, 1, 0));
  buffer.AddOutputEvent(NewNoteOn(0, 61, 1, 0));
  EXPECT_TRUE(buffer.HasInputEvents());
  buffer.ClearInput();
  EXPECT_FALSE(buffer.HasInputEvents());
  std::vector<Event> out;
  EXPECT_EQ(buffer.AppendOutputEvents(out).size(), 1u);
  EXPECT_EQ(out[0].Data1, 61);
  buffer.ClearAll();
  // AppendOutputEvents adds to the vector it is given, so the event from the first call has to go
  // before emptiness can prove anything.
  out.clear();
  EXPECT_TRUE(buffer.AppendOutputEvents(out).empty());
}

TEST(EventQueueTest, ConcurrentProducerAndDrainerSeeSortedSnapshots) {
  EventQueue queue;
  std::thread producer([&] {
    // The offsets wrap, so insertions also land in the middle: i = 13 gives 481, and i = 14 gives
    // 518 % 512 = 6.
    for (int i = 0; i < 2000; ++i) queue.Add(NewNoteOn(0, 1, 1, (i * 37) % 512));
  });
  std::vector<Event> snapshot;
  for (int round = 0; round < 200; ++round) {
    snapshot.clear();
    queue.AppendAllEvents(snapshot);
    for (size_t i = 1; i < snapshot.size(); ++i) {
      // Equal neighbours are allowed because offsets repeat after 512 additions.
      ASSERT_LE(snapshot[i - 1].Offset, snapshot[i].Offset);
    }
  }
  producer.join();
  // The count is exact only after the join. It also shows that the 200 drains copied events
  // without removing them.
  EXPECT_EQ(queue.Size(), 2000u);
}

}  // namespace
}  // namespace corvan::midi
