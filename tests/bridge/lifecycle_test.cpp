// Buses, speaker arrangements and component state of an instance, through the handlers.
#include <gtest/gtest.h>

#include <string>

#include "bridge/component_impl.h"
#include "bridge/instance_registry.h"
#include "bridge/strings.h"
#include "stereo_fixture.h"
#include "support/host/fake_component_handler.h"
#include "support/streams/fake_host_stream.h"

namespace corvan::bridge {
namespace {

// Checks through the handlers how an instance describes its buses, which speaker arrangements it
// accepts, and how its state is saved, loaded and cleared. The StereoTest cases work on the
// fixture's instance by id_ and reach into processor() to change latency or force a failure. State
// travels through a FakeHostStream that one handler fills and another reads, so its position is
// set back to 0 before a load. A fake component handler records what the host would be told.
TEST(SpeakerArrangementTest, PublishedLayoutsAndLowBitsOtherwise) {
  // Each mask within range has as many bits set as there are channels: 4 gives 51, binary 110011.
  // From 9 channels on the lowest bits are used, so 9 gives 2^9 - 1 = 511. 63 and 64 sit on both
  // sides of the limit where a plain 64-bit shift stops being defined; larger counts stay at all
  // ones, and a negative count gives 0.
  const std::pair<int32_t, uint64_t> cases[] = {{0, 0},
                                                {1, 524288},
                                                {2, 3},
                                                {3, 7},
                                                {4, 51},
                                                {5, 55},
                                                {6, 63},
                                                {7, 1591},
                                                {8, 1599},
                                                {9, 511},
                                                {-1, 0},
                                                {63, (uint64_t{1} << 63) - 1},
                                                {64, ~uint64_t{0}},
                                                {100, ~uint64_t{0}}};
  for (const auto& [channels, arrangement] : cases) {
    EXPECT_EQ(speakerArrangement(channels), arrangement) << channels << " channels";
  }
}

TEST_F(StereoTest, BusQueriesAnswerFromTheLayout) {
  // Before initialize the counts come from the processor; activation needs the fetched layout.
  EXPECT_EQ(BridgeComponentGetBusCount(id_, 0, 0), 1);
  // Media type 1 means events, and this layout has no event input.
  EXPECT_EQ(BridgeComponentGetBusCount(id_, 1, 0), 0);
  EXPECT_EQ(BridgeComponentActivateBus(id_, 0, 0, 0, 1), vst3::kResultFalse);
  ASSERT_EQ(BridgeComponentInitialize(id_, nullptr), vst3::kResultOk);
  // The arguments after the id are media type, direction, index and state. This switches off audio
  // output 0; the next line asks for output 1, which does not exist.
  EXPECT_EQ(BridgeComponentActivateBus(id_, 0, 1, 0, 0), vst3::kResultOk);
  EXPECT_EQ(BridgeComponentActivateBus(id_, 0, 1, 1, 1), vst3::kResultFalse);

  vst3::BusInfo bus{};
  ASSERT_EQ(BridgeComponentGetBusInfo(id_, 0, 1, 0, &bus), vst3::kResultOk);
  EXPECT_EQ(bus.mediaType, 0);
  EXPECT_EQ(bus.direction, 1);
  EXPECT_EQ(bus.channelCount, 2);
  EXPECT_EQ(takeUTF16(bus.name, 128), "Stereo Out");
  EXPECT_EQ(bus.busType, 0);
  // The output was deactivated above and the flag is still 1, so it tells the default state of the
  // bus, not the present one.
  EXPECT_EQ(bus.flags, 1u);
  EXPECT_EQ(BridgeComponentGetBusInfo(id_, 0, 1, 1, &bus), vst3::kResultFalse);
  EXPECT_EQ(BridgeComponentGetBusInfo(id_, 0, 1, 0, nullptr), vst3::kResultFalse);

  vst3::SpeakerArrangement arrangement = 0;
  ASSERT_EQ(BridgeAudioGetBusArrangement(id_, 1, 0, &arrangement), vst3::kResultOk);
  // 3 is the two-channel mask from the table above, left and right.
  EXPECT_EQ(arrangement, 3u);
  EXPECT_EQ(BridgeAudioGetBusArrangement(id_, 1, 1, &arrangement), vst3::kResultFalse);
  EXPECT_EQ(BridgeAudioCanProcessSampleSize(id_, 1), vst3::kResultFalse);
  EXPECT_EQ(BridgeComponentSetIoMode(id_, 7), vst3::kResultOk);
}

TEST_F(StereoTest, OnlyThePresentArrangementIsAccepted) {
  // Two elements, so the case that passes a count of 2 points at real memory.
  vst3::SpeakerArrangement stereo[2] = {3, 3};
  // 0x80000 is 524288, the one-channel mask of the table above.
  vst3::SpeakerArrangement mono = 0x80000;
  struct Case {
    const char* name;
    vst3::SpeakerArrangement* inputs;
    int32_t numIns;
    vst3::SpeakerArrangement* outputs;
    int32_t numOuts;
    vst3::tresult expected;
  };
  // Just the first case matches the present layout in count and mask. The others differ in one
  // input property each, and a null array with a count of 1 must be refused, not read.
  const Case cases[] = {
      {"stereo to stereo", stereo, 1, stereo, 1, vst3::kResultOk},
      {"mono input", &mono, 1, stereo, 1, vst3::kResultFalse},
      {"two inputs", stereo, 2, stereo, 1, vst3::kResultFalse},
      {"no inputs", nullptr, 0, stereo, 1, vst3::kResultFalse},
      {"negative count", stereo, -1, stereo, 1, vst3::kResultFalse},
      {"null array", nullptr, 1, stereo, 1, vst3::kResultFalse},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(
        BridgeAudioSetBusArrangements(id_, test.inputs, test.numIns, test.outputs, test.numOuts),
        test.expected)
        << test.name;
  }
}

// The latency stands in for the processor's own saved data: 9 is stored, 0 is set, and loading
// brings back 9. That change from 0 to 9 is what the host has to hear about.
TEST_F(StereoTest, StateRoundTripRestoresValuesAndReportsLatencyChange) {
  corvan::testing::FakeComponentHandler handler;
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id_, handler.handler()), vst3::kResultOk);
  ASSERT_EQ(BridgeEditControllerSetParamNormalized(id_, 0, 0.25), vst3::kResultOk);
  processor().latency = 9;
  fakes::FakeHostStream saved;
  ASSERT_EQ(BridgeComponentGetState(id_, saved.Stream()), vst3::kResultOk);
  // Header, version, count, two records, marker, length and the one custom byte.
  EXPECT_EQ(saved.data.size(), 6u + 4 + 4 + 24 + 4 + 8 + 1);
  EXPECT_EQ(std::string(saved.data.begin(), saved.data.begin() + 6), "CORVAN");

  // Both values are moved away from what was saved, so that the checks after the load cannot pass
  // on leftovers.
  ASSERT_EQ(BridgeEditControllerSetParamNormalized(id_, 0, 0.75), vst3::kResultOk);
  processor().latency = 0;
  saved.position = 0;
  ASSERT_EQ(BridgeComponentSetState(id_, saved.Stream()), vst3::kResultOk);
  EXPECT_EQ(BridgeEditControllerGetParamNormalized(id_, 0), 0.25);
  EXPECT_EQ(processor().latency, 9);
  auto calls = handler.calls();
  // One call in total: the parameter values set through the handlers and the value restored by the
  // load are not announced, the latency change is.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "restartComponent");
  // 8 is the VST3 restart flag for changed latency.
  EXPECT_EQ(calls[0].flags, 8);

  // The same state again changes no latency: the host hears nothing.
  saved.position = 0;
  ASSERT_EQ(BridgeEditControllerSetComponentState(id_, saved.Stream()), vst3::kResultOk);
  EXPECT_EQ(handler.calls().size(), 1u);
  // The controller's state is the component's.
  fakes::FakeHostStream controller;
  ASSERT_EQ(BridgeEditControllerGetState(id_, controller.Stream()), vst3::kResultOk);
  EXPECT_EQ(controller.data, saved.data);
  saved.position = 0;
  EXPECT_EQ(BridgeEditControllerSetState(id_, saved.Stream()), vst3::kResultOk);
}

TEST_F(StereoTest, StateFailures) {
  EXPECT_EQ(BridgeComponentSetState(id_, nullptr), vst3::kResultFalse);
  EXPECT_EQ(BridgeComponentGetState(id_, nullptr), vst3::kResultFalse);
  fakes::FakeHostStream shortWrites;
  // The full state is longer than ten bytes, and a partly written state must not be reported as
  // saved.
  shortWrites.writeLimit = 10;
  EXPECT_EQ(BridgeComponentGetState(id_, shortWrites.Stream()), vst3::kResultFalse);
  fakes::FakeHostStream garbage({'N', 'O', 'T', 'A', 'S', 'T', 'A', 'T', 'E', 0, 0, 0});
  // The value is set before the bad load so that the check after it can show a refused state
  // leaves parameters alone.
  ASSERT_EQ(BridgeEditControllerSetParamNormalized(id_, 1, 0.5), vst3::kResultOk);
  EXPECT_EQ(BridgeComponentSetState(id_, garbage.Stream()), vst3::kResultFalse);
  EXPECT_EQ(BridgeEditControllerGetParamNormalized(id_, 1), 0.5);
  fakes::FakeHostStream failing({1, 2, 3});
  failing.failReadAfter = 0;
  failing.seekable = false;
  EXPECT_EQ(BridgeComponentSetState(id_, failing.Stream()), vst3::kResultFalse);
}

// A failure while a controller state call is reported fails that call, under its own name,
// and neither loads nor writes a state.
TEST_F(StereoTest, AFailingReportFailsTheControllerStateCall) {
  // The state is saved before parameter 1 moves to 0.9. A load that went through in spite of the
  // failure would put back the value held at saving.
  fakes::FakeHostStream saved;
  ASSERT_EQ(BridgeComponentGetState(id_, saved.Stream()), vst3::kResultOk);
  ASSERT_EQ(BridgeEditControllerSetParamNormalized(id_, 1, 0.9), vst3::kResultOk);
  struct Case {
    const char* method;
    const char* handler;
    vst3::tresult (*call)(ComponentID, vst3::IBStream*);
  };
  const Case cases[] = {
      {"IEditController.setComponentState", "BridgeEditControllerSetComponentState",
       BridgeEditControllerSetComponentState},
      {"IEditController.setState", "BridgeEditControllerSetState", BridgeEditControllerSetState},
      {"IEditController.getState", "BridgeEditControllerGetState", BridgeEditControllerGetState},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.method);
    // Makes the fake throw when this method is reported; the next round overwrites the name.
    processor().throwOnReport = test.method;
    // getState gets an empty stream of its own, so a stray write would show and the saved state
    // stays intact for the other calls.
    const bool writes = std::string(test.method) == "IEditController.getState";
    fakes::FakeHostStream written;
    saved.position = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(test.call(id_, writes ? written.Stream() : saved.Stream()), vst3::kResultFalse);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        log.rfind(std::string("corvan: panic in ") + test.handler + ": observer exploded\n", 0), 0u)
        << log;
    EXPECT_EQ(BridgeEditControllerGetParamNormalized(id_, 1), 0.9);
    EXPECT_TRUE(written.data.empty());
  }
}

TEST_F(StereoTest, DeactivationClearsPendingChangesAndEvents) {
  // The pointer is borrowed: the shared pointer from getComponent ends with this statement, and
  // the registered instance keeps the context alive. The downcast relies on the component being a
  // componentImpl.
  process::Context* context =
      static_cast<componentImpl*>(getComponent(id_)->component.get())->context();
  ASSERT_NE(context, nullptr);
  context->AddParameterChange(0, 0.5, 3);
  ASSERT_TRUE(context->HasParameterChanges());
  EXPECT_EQ(BridgeComponentSetActive(id_, 1), vst3::kResultOk);
  // Activation keeps the pending change; it is the step back to inactive that clears it.
  EXPECT_TRUE(context->HasParameterChanges());
  EXPECT_EQ(BridgeComponentSetActive(id_, 0), vst3::kResultOk);
  EXPECT_FALSE(context->HasParameterChanges());
  // Changes cleared this way are not counted as dropped.
  EXPECT_EQ(context->DroppedParameterChanges(), 0u);
}

}  // namespace
}  // namespace corvan::bridge
