// The host-callback accessors: null tolerance and calls that reach the host.
#include <gtest/gtest.h>

#include "support/host/fake_component_handler.h"
#include "support/host/fake_events.h"
#include "tables/host_api.h"
#include "vst3/edit_controller.h"

namespace corvan::tables {
namespace {

using corvan::testing::FakeComponentHandler;

// A host object whose table exists but has no methods filled in.
struct Hollow {
  // Only the table pointer is modelled, because an accessor has to go through it before it can
  // reach a method. Null here means an object with no table at all.
  const void* vtbl;
};
// Null entries make a method lookup find a null pointer in real memory. The array must stay at
// least as long as the highest slot an accessor reads, or the lookup would run past its end.
const void* const emptyTable[16] = {};

// Three host objects are tried: a null pointer, an object with a null table, and an object whose
// table holds null methods. Each level is read through the one before it, so an accessor has to
// check them in that order.
TEST(HostCallbacksTest, NullObjectsTablesAndMethodsAreTolerated) {
  Hollow noTable{nullptr};
  Hollow noMethods{emptyTable};
  for (void* object : {static_cast<void*>(nullptr), static_cast<void*>(&noTable),
                       static_cast<void*>(&noMethods)}) {
    EXPECT_EQ(componentHandler_beginEdit(object, 1), vst3::kResultFalse);
    EXPECT_EQ(componentHandler_performEdit(object, 1, 0.5), vst3::kResultFalse);
    EXPECT_EQ(componentHandler_endEdit(object, 1), vst3::kResultFalse);
    // Nothing is returned for the test to look at, so getting past this line is the whole check.
    // The same holds for addOutputNote below.
    componentHandler_latencyChanged(object);
    // The fallback differs from the edit calls because setDirty needs a second interface, and
    // without a usable queryInterface it cannot be obtained.
    EXPECT_EQ(componentHandler_setDirty(object), vst3::kNotImplemented);
    funknown_addRef(object);
    funknown_release(object);
    EXPECT_EQ(getEventCount(object), 0);
    vst3::Event event{};
    EXPECT_EQ(getEvent(object, 0, &event), vst3::kResultFalse);
    EXPECT_EQ(getParameterChangeCount(object), 0);
    EXPECT_EQ(getParameterData(object, 0), nullptr);
    EXPECT_EQ(getParameterId(object), 0u);
    EXPECT_EQ(getPointCount(object), 0);
    int32_t offset = 0;
    double value = 0;
    EXPECT_EQ(getPoint(object, 0, &offset, &value), vst3::kResultFalse);
    addOutputNote(object, 0, 0, 60, 100, 1);
  }
  // This accessor takes a plain struct with no table, so a null struct is the only missing level.
  // Otherwise the stored channel array comes back as the same pointer.
  EXPECT_EQ(getChannelBuffers32(nullptr), nullptr);
  float left = 0;
  float* channels[] = {&left};
  vst3::AudioBusBuffers buffers{};
  buffers.numChannels = 1;
  buffers.channelBuffers32 = channels;
  EXPECT_EQ(getChannelBuffers32(&buffers), channels);
}

TEST(HostCallbacksTest, ComponentHandlerCallsReachTheHost) {
  FakeComponentHandler host;
  void* handler = host.handler();
  // kResultFalse is also the accessors' fallback, so this answer alone would not show that the
  // host was reached. The switch to kResultOk and the recorded calls below do.
  host.answer = vst3::kResultFalse;
  EXPECT_EQ(componentHandler_beginEdit(handler, 3), vst3::kResultFalse);
  host.answer = vst3::kResultOk;
  EXPECT_EQ(componentHandler_performEdit(handler, 3, 0.25), vst3::kResultOk);
  EXPECT_EQ(componentHandler_endEdit(handler, 3), vst3::kResultOk);
  componentHandler_latencyChanged(handler);
  auto calls = host.calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].method, "beginEdit");
  EXPECT_EQ(calls[1].method, "performEdit");
  EXPECT_EQ(calls[1].value, 0.25);
  EXPECT_EQ(calls[2].method, "endEdit");
  // A latency change has no handler method of its own here: it arrives as restartComponent with
  // the flag value 8.
  EXPECT_EQ(calls[3].method, "restartComponent");
  EXPECT_EQ(calls[3].flags, 8);
}

TEST(HostCallbacksTest, SetDirtyGoesThroughIComponentHandler2AndReleasesIt) {
  FakeComponentHandler without(FakeComponentHandler::Second::Absent);
  EXPECT_EQ(componentHandler_setDirty(without.handler()), vst3::kNotImplemented);
  EXPECT_EQ(without.references(), 0);

  FakeComponentHandler with(FakeComponentHandler::Second::Offered);
  EXPECT_EQ(componentHandler_setDirty(with.handler()), vst3::kResultOk);
  // Asking for IComponentHandler2 yields a reference that has to go back after the call; a leak
  // would leave this count at 1.
  EXPECT_EQ(with.references(), 0);
  auto calls = with.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "setDirty");
  EXPECT_EQ(calls[0].flags, 1);
}

TEST(HostCallbacksTest, GetPointCopiesTheValueOnlyOnSuccess) {
  corvan::testing::FakeParameterChanges changes;
  auto& queue = changes.add(7, {{16, 0.75}});
  void* first = getParameterData(changes.changes(), 0);
  // The host's own queue pointer comes back unwrapped, which is why it can be handed straight to
  // getParameterId and getPoint.
  ASSERT_EQ(first, queue.queue());
  EXPECT_EQ(getParameterChangeCount(changes.changes()), 1);
  EXPECT_EQ(getParameterId(first), 7u);
  EXPECT_EQ(getPointCount(first), 1);
  int32_t offset = -1;
  double value = -1;
  EXPECT_EQ(getPoint(first, 0, &offset, &value), vst3::kResultOk);
  EXPECT_EQ(offset, 16);
  EXPECT_EQ(value, 0.75);

  queue.pointAnswer = vst3::kResultFalse;
  // The sentinel shows whether a refused point still overwrites the caller's value.
  value = -1;
  EXPECT_EQ(getPoint(first, 0, &offset, &value), vst3::kResultFalse);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(getPoint(first, 0, nullptr, &value), vst3::kResultFalse);
  EXPECT_EQ(getPoint(first, 0, &offset, nullptr), vst3::kResultFalse);
}

TEST(HostCallbacksTest, OutputNotesCarryScaledVelocityAndTheirLayout) {
  corvan::testing::FakeEventList list;
  addOutputNote(list.list(), 12, 3, 64, 127, 1);
  // Velocity 0 with the on flag set stays a note-on event; it is not turned into a note-off as a
  // MIDI reader might expect.
  addOutputNote(list.list(), 13, 3, 64, 0, 1);
  addOutputNote(list.list(), 20, 2, 61, 64, 0);
  ASSERT_EQ(list.events.size(), 3u);
  const vst3::Event& on = list.events[0];
  EXPECT_EQ(on.type, vst3::Event::kNoteOnEvent);
  EXPECT_EQ(on.busIndex, 0);
  EXPECT_EQ(on.sampleOffset, 12);
  EXPECT_EQ(on.noteOn.channel, 3);
  EXPECT_EQ(on.noteOn.pitch, 64);
  EXPECT_EQ(on.noteOn.velocity, 1.0f);
  EXPECT_EQ(on.noteOn.noteId, -1);
  EXPECT_EQ(on.noteOn.length, 0);
  EXPECT_EQ(list.events[1].type, vst3::Event::kNoteOnEvent);
  EXPECT_EQ(list.events[1].noteOn.velocity, 0.0f);
  const vst3::Event& off = list.events[2];
  EXPECT_EQ(off.type, vst3::Event::kNoteOffEvent);
  EXPECT_EQ(off.noteOff.pitch, 61);
  // Velocity is divided by 127, so 127 gives 1.0 and 64 gives about 0.504. Exact comparison works
  // because the test does the same float division.
  EXPECT_EQ(off.noteOff.velocity, 64.0f / 127.0f);
  EXPECT_EQ(off.noteOff.noteId, -1);
  EXPECT_EQ(getEventType(&off), vst3::Event::kNoteOffEvent);
  EXPECT_EQ(getNoteOffEvent(const_cast<vst3::Event*>(&off))->pitch, 61);
}

}  // namespace
}  // namespace corvan::tables
