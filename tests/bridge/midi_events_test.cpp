// MIDI through the process call: host notes converted, ordered and rebased per sub-block, and
// the processor's notes sent to the host's output list.
#include "bridge/midi_events.h"

#include <cmath>
#include <limits>

#include "audio_fixture.h"
#include "support/host/fake_events.h"

namespace corvan::bridge {
namespace {

using corvan::testing::FakeEventList;
using corvan::testing::FakeParameterChanges;
using corvan::testing::ProcessDataBuilder;

// Sends notes both ways through BridgeAudioProcess and compares what arrives with what was sent.
// Going in, host events sit in a FakeEventList and the probe records the events of each processor
// call; going out, the probe emits outputEvents and the host's list collects them. A parameter
// change at sample 128 serves to split a block in two, which exposes how offsets are shifted
// between block and sub-block. create() and start() must come before processing, and the probe is
// set up after create().
vst3::Event hostNoteOn(int32_t offset, int16_t channel, int16_t pitch, float velocity) {
  vst3::Event event{};
  event.type = vst3::Event::kNoteOnEvent;
  event.sampleOffset = offset;
  event.noteOn.channel = channel;
  event.noteOn.pitch = pitch;
  event.noteOn.velocity = velocity;
  return event;
}

// Fills the noteOff member, since the event's type decides which member is read.
vst3::Event hostNoteOff(int32_t offset, int16_t channel, int16_t pitch, float velocity) {
  vst3::Event event{};
  event.type = vst3::Event::kNoteOffEvent;
  event.sampleOffset = offset;
  event.noteOff.channel = channel;
  event.noteOff.pitch = pitch;
  event.noteOff.velocity = velocity;
  return event;
}

TEST(VelocityToMIDI, RoundsHalfAwayFromZeroAndLimits) {
  // The scale is 127: 0.5 gives 63.5 and rounds up to 64, 0.1 gives 12.7 and becomes 13. Values
  // outside 0 to 1 are limited, and NaN, which has no defined integer conversion, gives 0.
  const std::pair<float, int> cases[] = {
      {0.5f, 64},
      {1.0f, 127},
      {0.0f, 0},
      {-0.2f, 0},
      {1.5f, 127},
      {0.1f, 13},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 127},
  };
  for (const auto& [velocity, expected] : cases) {
    EXPECT_EQ(velocityToMIDI(velocity), expected) << velocity;
  }
}

TEST_F(AudioPathTest, HostNotesArriveSortedConvertedAndOnlyNotes) {
  create(corvan::testing::stereoWithEventsLayout());
  start();
  FakeEventList input;
  // The events are out of order on purpose, and two share offset 10. Channel 0x0102 becomes 2 and
  // pitch 0x0140 becomes 0x40, which is 64.
  input.events = {hostNoteOn(300, 1, 60, 0.5f), hostNoteOn(10, 0x0102, 0x0140, 1.0f),
                  hostNoteOff(10, 3, 62, 0.0f)};
  vst3::Event pressure{};
  // A poly pressure event is not a note, so three of the four events are expected below.
  pressure.type = vst3::Event::kPolyPressureEvent;
  input.events.push_back(pressure);
  ProcessDataBuilder block(2, 512);
  block.inputEvents(input.list());
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);

  ASSERT_EQ(probe->calls.size(), 1u);
  const auto& events = probe->calls[0].events;
  ASSERT_EQ(events.size(), 3u);
  // The two at offset 10 in host order, then 300; channel and pitch keep their low 8 bits.
  EXPECT_EQ(events[0].String(), "NoteOn{ch:2, note:64, vel:127, offset:10}");
  EXPECT_EQ(events[1].String(), "NoteOff{ch:3, note:62, vel:0, offset:10}");
  EXPECT_EQ(events[2].String(), "NoteOn{ch:1, note:60, vel:64, offset:300}");
}

TEST_F(AudioPathTest, NotesArePublishedToTheirSubBlockRebased) {
  create(corvan::testing::stereoWithEventsLayout());
  start();
  FakeEventList input;
  input.events = {hostNoteOn(50, 0, 60, 0.5f), hostNoteOn(200, 0, 61, 0.5f),
                  hostNoteOn(128, 0, 62, 0.5f), hostNoteOn(512, 0, 63, 0.5f)};
  FakeParameterChanges changes;
  // The change point at 128 cuts the block into [0,128) and [128,512), hence the two processor
  // calls below.
  changes.add(0, {{128, 0.5}});
  ProcessDataBuilder block(2, 512);
  block.inputEvents(input.list()).inputChanges(changes.changes());
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);

  ASSERT_EQ(probe->calls.size(), 2u);
  const auto& first = probe->calls[0].events;
  const auto& second = probe->calls[1].events;
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].Note(), 60);
  EXPECT_EQ(first[0].Offset, 50);
  ASSERT_EQ(second.size(), 2u);  // the one at 512 is beyond the block
  // A note exactly on the cut belongs to the later sub-block, at offset 0. The one at 200 lands at
  // 200 - 128 = 72.
  EXPECT_EQ(second[0].Note(), 62);
  EXPECT_EQ(second[0].Offset, 0);
  EXPECT_EQ(second[1].Note(), 61);
  EXPECT_EQ(second[1].Offset, 72);
}

TEST_F(AudioPathTest, OutputNotesAreSentAtTheirSubBlockPosition) {
  create(corvan::testing::stereoWithEventsLayout());
  start();
  midi::Event controlChange = midi::NewNoteOn(0, 60, 100, 40);
  // The event is valid apart from its type, so the type alone must keep it out.
  controlChange.Type = midi::EventTypeControlChange;
  midi::Event highChannel = midi::NewNoteOn(16, 60, 100, 40);
  // The first two are valid and must be sent. The rest each break one rule: note 200 and velocity
  // 128 exceed 127, channel 16 exceeds 15, one is no note, and offsets 500 and -1 lie outside the
  // sub-block.
  probe->outputEvents = {midi::NewNoteOn(2, 60, 100, 40),
                         midi::NewNoteOff(2, 60, 127, 41),
                         midi::NewNoteOn(0, 200, 100, 40),
                         midi::NewNoteOn(0, 60, 128, 40),
                         highChannel,
                         controlChange,
                         midi::NewNoteOn(0, 60, 100, 500),
                         midi::NewNoteOn(0, 60, 100, -1)};
  FakeEventList output;
  FakeParameterChanges changes;
  changes.add(0, {{128, 0.5}});
  ProcessDataBuilder block(2, 512);
  block.outputEvents(output.list()).inputChanges(changes.changes());
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);

  // Two sub-blocks [0,128) and [128,512); the note at 500 is beyond both sub-blocks' lengths.
  ASSERT_EQ(output.events.size(), 4u);
  // The probe emits the same list in both sub-blocks, so the two valid notes come out twice: at 40
  // and 41, then moved by 128 to 168 and 169.
  const int32_t offsets[] = {40, 41, 168, 169};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const vst3::Event& sent = output.events[i];
    EXPECT_EQ(sent.sampleOffset, offsets[i]);
    EXPECT_EQ(sent.busIndex, 0);
    EXPECT_EQ(sent.flags, 0);
    if (i % 2 == 0) {
      EXPECT_EQ(sent.type, vst3::Event::kNoteOnEvent);
      EXPECT_EQ(sent.noteOn.channel, 2);
      EXPECT_EQ(sent.noteOn.pitch, 60);
      EXPECT_EQ(sent.noteOn.velocity, 100.0f / 127.0f);
      // -1 is the VST3 value for a note without an id.
      EXPECT_EQ(sent.noteOn.noteId, -1);
    } else {
      EXPECT_EQ(sent.type, vst3::Event::kNoteOffEvent);
      EXPECT_EQ(sent.noteOff.velocity, 1.0f);
      EXPECT_EQ(sent.noteOff.noteId, -1);
    }
  }
  // Sent and refused notes alike must be gone, or they would turn up in the next block.
  EXPECT_TRUE(audio().Context()->Events().Output().Empty());
}

TEST_F(AudioPathTest, NoOutputNotesWithoutAListOrAnActiveEventOutputBus) {
  struct Case {
    const char* name;
    bool eventBuses;
    bool hostList;
    bool busActive;
  };
  const Case cases[] = {
      {"no event output bus", false, true, true},
      {"no host list", true, false, true},
      {"inactive event output bus", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second case on, the previous instance has to be released before create() replaces
    // it.
    if (object != nullptr) object->vtbl->base.unknown.release(object);
    create(c.eventBuses ? corvan::testing::stereoWithEventsLayout()
                        : corvan::testing::stereoEffectLayout());
    start();
    if (!c.busActive) {
      // SetBusActive returns an error, so false means that it succeeded.
      ASSERT_FALSE(
          processor->layout().SetBusActive(bus::MediaTypeEvent, bus::DirectionOutput, 0, false));
    }
    probe->outputEvents = {midi::NewNoteOn(0, 60, 100, 4)};
    FakeEventList output;
    ProcessDataBuilder block(2, 64);
    if (c.hostList) block.outputEvents(output.list());
    ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
    EXPECT_TRUE(output.events.empty());
    // Notes that cannot be delivered are discarded, not held back until a list or bus is there.
    EXPECT_TRUE(audio().Context()->Events().Output().Empty());
  }
}

}  // namespace
}  // namespace corvan::bridge
