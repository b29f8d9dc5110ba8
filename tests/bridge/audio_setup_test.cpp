// Processing setup and the processing switch: what setup builds and publishes, what a failed
// setup leaves, and the order of the switch's steps.
#include <limits>

#include "audio_fixture.h"
#include "support/host/fake_events.h"

namespace corvan::bridge {
namespace {

using corvan::testing::ProcessDataBuilder;

// These tests drive setup and the processing switch through the bridge's entry points, addressing
// the instance by id. Results are checked from three sides: what the probe recorded from the
// processor, what was reported as host calls, and what audio() publishes as context, sample rate
// and processing state. Wherever a block is processed, setup and the switch have succeeded first.
// Setups that fail are followed by a real block in several tests, to show that the kept context is
// still usable.
TEST_F(AudioPathTest, SetupInitializesTheProcessorAndPublishesASizedContext) {
  create(corvan::testing::stereoWithEventsLayout());
  // Set before the setup call because the context's output event list is sized there. 300 lies
  // above the 128 that a 64-sample block gives the parameter changes, so the last check can tell
  // the processor's request from that floor.
  probe->outputEventCapacity = 300;
  vst3::ProcessSetup host{vst3::kOffline, vst3::kSample32, 64, 44100};
  ASSERT_EQ(BridgeAudioSetupProcessing(id, &host), vst3::kResultOk);

  ASSERT_EQ(probe->initializes.size(), 1u);
  EXPECT_EQ(probe->initializes[0], (std::pair<double, int32_t>{44100, 64}));
  // The reported integers do not follow the field order of ProcessSetup: the block size comes
  // first, then the mode, then the sample size.
  const auto reported = hostCalls("IAudioProcessor.setupProcessing");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].Int[0], 64);
  EXPECT_EQ(reported[0].Int[1], vst3::kOffline);
  EXPECT_EQ(reported[0].Int[2], vst3::kSample32);
  EXPECT_EQ(reported[0].Float, 44100);

  auto context = audio().Context();
  EXPECT_EQ(context->ParameterChangeCapacity(), 128u);  // clamp(64, 128, 16384)
  ASSERT_NE(context->Buses, nullptr);
  ASSERT_EQ(context->Buses->InputBusCount(), 1);
  ASSERT_EQ(context->Buses->OutputBusCount(), 1);
  EXPECT_EQ(context->Buses->OutputBuses[0].BusInfo.Name, "Stereo Out");
  EXPECT_EQ(audio().SampleRate(), 44100);
  // An event output bus and a processor asking for more than 128 output events.
  EXPECT_GE(context->Events().Output().Capacity(), 300u);
}

// A setup the plug-in cannot honour is refused before anything changes: the previous setup's
// context, block size and sample rate stay, and processing goes on with them.
TEST_F(AudioPathTest, UnhonourableSetupsAreRefusedAndKeepThePreviousOne) {
  create();
  ASSERT_EQ(setup(300, 48000), vst3::kResultOk);
  // Kept as an address to compare by identity: a refused setup must not publish another context,
  // even one with equal contents.
  const process::Context* before = audio().Context();
  struct Case {
    vst3::ProcessSetup host;
    const char* diagnostic;
  };
  // Each row breaks exactly one field and leaves the others valid, so the diagnostic can only come
  // from that field. The 96000 rate differs from the accepted 48000, so a rate stored too early
  // would show up.
  const Case cases[] = {
      {{vst3::kRealtime, vst3::kSample64, 512, 96000},
       "corvan: setup processing: unsupported sample size 1\n"},
      {{vst3::kRealtime, 2, 512, 96000}, "corvan: setup processing: unsupported sample size 2\n"},
      {{vst3::kRealtime, -1, 512, 96000}, "corvan: setup processing: unsupported sample size -1\n"},
      {{3, vst3::kSample32, 512, 96000}, "corvan: setup processing: unknown process mode 3\n"},
      {{-1, vst3::kSample32, 512, 96000}, "corvan: setup processing: unknown process mode -1\n"},
      {{vst3::kOffline, vst3::kSample32, 0, 96000},
       "corvan: setup processing: maximum block size 0 outside 1..1048576\n"},
      {{vst3::kPrefetch, vst3::kSample32, -4, 96000},
       "corvan: setup processing: maximum block size -4 outside 1..1048576\n"},
  };
  for (const Case& c : cases) {
    vst3::ProcessSetup host = c.host;
    ::testing::internal::CaptureStderr();
    // Only this call runs between the start and the end of the capture, so the compared text is
    // exactly what the setup wrote to stderr.
    const vst3::tresult result = BridgeAudioSetupProcessing(id, &host);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.diagnostic);
    const char* name = c.diagnostic;
    EXPECT_EQ(result, vst3::kResultFalse) << name;
    EXPECT_EQ(audio().Context(), before) << name;
    EXPECT_EQ(audio().SampleRate(), 48000) << name;
  }
  // One entry for the whole test: the first setup initialized the processor and none of the seven
  // refused ones reached it.
  const std::vector<std::pair<double, int32_t>> expected{{48000, 300}};
  EXPECT_EQ(probe->initializes, expected);
  EXPECT_EQ(audio().Context()->ParameterChangeCapacity(), 300u);
  ASSERT_EQ(BridgeAudioSetProcessing(id, 1), vst3::kResultOk);
  // A block of the full 300 samples shows that the earlier maximum is still in force.
  ProcessDataBuilder block(2, 300);
  EXPECT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
}

TEST_F(AudioPathTest, AbsurdMaximumBlockSizeFailsAndKeepsThePreviousContext) {
  create();
  ASSERT_EQ(setup(512, 48000), vst3::kResultOk);
  auto before = audio().Context();
  EXPECT_EQ(setup(1 << 20, 48000), vst3::kResultOk);  // the largest accepted
  // Read again after the accepted setup, because the two refusals below have to be measured
  // against the context that this setup left.
  before = audio().Context();
  // 1048577 is the first size over the limit, and the int32_t maximum is the far end of the range.
  EXPECT_EQ(setup((1 << 20) + 1, 96000), vst3::kResultFalse);
  EXPECT_EQ(setup(std::numeric_limits<int32_t>::max(), 96000), vst3::kResultFalse);
  EXPECT_EQ(audio().Context(), before);
  EXPECT_EQ(audio().SampleRate(), 48000);
  // Processing goes on with the kept context.
  ASSERT_EQ(BridgeAudioSetProcessing(id, 1), vst3::kResultOk);
  ProcessDataBuilder block(2, 32);
  EXPECT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
}

// The values are valid here, so the setup passes the checks and fails only when the processor's
// own initialization returns an error. By then the rate is stored, which leaves 96000 beside the
// context built for 256 samples at 48000. Refused values, by contrast, leave the rate alone too.
TEST_F(AudioPathTest, FailedSetupKeepsThePreviousContextButStoresTheRate) {
  create();
  ASSERT_EQ(setup(256, 48000), vst3::kResultOk);
  auto before = audio().Context();
  probe->initializeError = Error::New("rate not supported");
  EXPECT_EQ(setup(1024, 96000), vst3::kResultFalse);
  EXPECT_EQ(audio().Context(), before);
  EXPECT_EQ(audio().SampleRate(), 96000);
  // A null setup is answered with a failure, and the 96000 seen by the next block shows that it
  // did not touch the stored rate.
  EXPECT_EQ(BridgeAudioSetupProcessing(id, nullptr), vst3::kResultFalse);

  // The next block runs on the kept context with the stored rate.
  ASSERT_EQ(BridgeAudioSetProcessing(id, 1), vst3::kResultOk);
  ProcessDataBuilder block(2, 32);
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
  ASSERT_EQ(probe->calls.size(), 1u);
  EXPECT_EQ(probe->calls[0].sampleRate, 96000);
  EXPECT_EQ(probe->calls[0].output.size(), 2u);
}

TEST_F(AudioPathTest, SetupWhileProcessingIsPickedUpByTheNextBlock) {
  create();
  start(512, 48000);
  ProcessDataBuilder block(2, 32);
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
  // Setup is called with processing still on, and the second block follows without another switch
  // call. The same 32-sample block is used twice, so only the setup differs between the two
  // recorded calls.
  ASSERT_EQ(setup(2048, 88200), vst3::kResultOk);
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
  ASSERT_EQ(probe->calls.size(), 2u);
  EXPECT_EQ(probe->calls[0].sampleRate, 48000);
  EXPECT_EQ(probe->calls[1].sampleRate, 88200);
  EXPECT_EQ(audio().Context()->ParameterChangeCapacity(), 2048u);
}

TEST_F(AudioPathTest, ProcessorRefusingTheSwitchLeavesProcessingAsItWas) {
  create();
  ASSERT_EQ(setup(), vst3::kResultOk);
  probe->processingError = Error::New("not now");
  EXPECT_EQ(BridgeAudioSetProcessing(id, 1), vst3::kResultFalse);
  EXPECT_FALSE(audio().Processing());
  probe->processingError = Error();
  EXPECT_EQ(BridgeAudioSetProcessing(id, 7), vst3::kResultOk);  // any non-zero state is on
  EXPECT_TRUE(audio().Processing());
  // The refused attempt is recorded as well, so the processor is asked before the state changes.
  // The state follows only when the processor agrees.
  EXPECT_EQ(probe->processingSwitches, (std::vector<bool>{true, true}));
  const auto reported = hostCalls("IAudioProcessor.setProcessing");
  ASSERT_EQ(reported.size(), 2u);
  // Both attempts are reported, and the host's 7 arrives as a plain 1.
  EXPECT_EQ(reported[1].Int[0], 1);
}

TEST_F(AudioPathTest, DeactivationResetDropsPendingChangesAndEvents) {
  create();
  ASSERT_EQ(setup(), vst3::kResultOk);
  auto context = audio().Context();
  context->AddParameterChange(0, 0.5, 3);
  context->AddInputEvent(midi::NewNoteOn(0, 60, 100, 0));
  context->AddOutputEvent(midi::NewNoteOn(0, 60, 100, 0));
  // Called directly, with no deactivation going through the component. The checks use the pointer
  // taken earlier, so the same context object has to be emptied in place.
  audio().ResetContext();
  EXPECT_FALSE(context->HasParameterChanges());
  EXPECT_FALSE(context->HasInputEvents());
  EXPECT_TRUE(context->Events().Output().Empty());
}

// No instance is created, and the setup values are ones that a known instance would accept, so the
// unknown id alone decides the answer.
TEST_F(AudioPathTest, HandlersAnswerOneForAnUnknownInstance) {
  vst3::ProcessSetup host{vst3::kRealtime, vst3::kSample32, 512, 48000};
  vst3::ProcessData data{};
  EXPECT_EQ(BridgeAudioSetupProcessing(999999, &host), vst3::kResultFalse);
  EXPECT_EQ(BridgeAudioSetProcessing(999999, 1), vst3::kResultFalse);
  EXPECT_EQ(BridgeAudioProcess(999999, &data), vst3::kResultFalse);
}

}  // namespace
}  // namespace corvan::bridge
