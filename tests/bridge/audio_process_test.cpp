// The process call: sub-blocks at automation points, buffer mapping, the transport in
// sub-blocks, refusals, tiny and in-place blocks, and the floating-point state around it.
#include <xmmintrin.h>

#include <cmath>
#include <limits>

#include "audio_fixture.h"
#include "support/host/fake_events.h"

namespace corvan::bridge {
namespace {

using corvan::testing::FakeParameterChanges;
using corvan::testing::ProcessDataBuilder;

struct Range {
  std::ptrdiff_t start;
  std::ptrdiff_t end;
};

// The sub-block ranges of the recorded calls, from where their output spans start in the
// host's first output channel.
std::vector<Range> rangesOf(const std::vector<corvan::testing::ProcessCall>& calls,
                            const float* base) {
  std::vector<Range> ranges;
  for (const auto& call : calls) {
    std::ptrdiff_t start = call.output.empty() ? -1 : call.output[0].data() - base;
    ranges.push_back({start, start + call.samples});
  }
  return ranges;
}

void fill(std::vector<float>& samples, float value) {
  std::fill(samples.begin(), samples.end(), value);
}

TEST_F(AudioPathTest, AutomationSplitsTheBlockAtEachOffset) {
  create();
  start();
  FakeParameterChanges changes;
  changes.add(0, {{0, 0.25}, {128, 0.5}, {128, 0.75}});
  changes.add(1, {{300, 0.125}});
  ProcessDataBuilder block(2, 512);
  block.inputChanges(changes.changes());
  fill(block.input(0), 1.0f);
  fill(block.input(1), 2.0f);

  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);

  const auto& calls = probe->calls;
  ASSERT_EQ(calls.size(), 3u);
  const auto ranges = rangesOf(calls, block.output(0).data());
  const Range expected[] = {{0, 128}, {128, 300}, {300, 512}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ranges[i].start, expected[i].start) << i;
    EXPECT_EQ(ranges[i].end, expected[i].end) << i;
    ASSERT_EQ(calls[i].input.size(), 2u);
    ASSERT_EQ(calls[i].output.size(), 2u);
    EXPECT_EQ(calls[i].input[1].data(), block.input(1).data() + expected[i].start);
    EXPECT_EQ(calls[i].input[1].size(), static_cast<size_t>(expected[i].end - expected[i].start));
    EXPECT_EQ(calls[i].outputBusChannels, std::vector<size_t>{2});
  }
  // Offset 0 is in force for the first call, the later of the two at 128 for the second.
  EXPECT_EQ(calls[0].values, (std::vector<double>{0.25, 0}));
  EXPECT_EQ(calls[1].values, (std::vector<double>{0.75, 0}));
  EXPECT_EQ(calls[2].values, (std::vector<double>{0.75, 0.125}));
  // Each sample was processed with the gain of its own position.
  EXPECT_EQ(block.output(0)[127], 0.25f);
  EXPECT_EQ(block.output(0)[128], 0.75f);
  EXPECT_EQ(block.output(1)[511], 1.5f);

  const auto reported = hostCalls("IAudioProcessor.process.parameter");
  ASSERT_EQ(reported.size(), 4u);
  EXPECT_EQ(reported[1].Int[0], 0);
  EXPECT_EQ(reported[1].Int[1], 128);
  EXPECT_EQ(reported[1].Float, 0.5);
  EXPECT_EQ(reported[3].Int[0], 1);
  EXPECT_EQ(reported[3].Int[1], 300);
  const auto process = hostCalls("IAudioProcessor.process");
  ASSERT_EQ(process.size(), 1u);
  EXPECT_EQ(process[0].Int[0], 512);
  EXPECT_EQ(process[0].Int[1], 1);
  EXPECT_EQ(process[0].Int[2], 1);
}

// Where changes fall outside the block, and blocks of 0 and 1 samples.
TEST_F(AudioPathTest, ChangesOutsideTheBlockAndTinyBlocks) {
  struct Case {
    const char* name;
    int32_t samples;
    int32_t offset;
    std::vector<Range> ranges;
    double gainSeen;  // normalized gain in force in the first call
  };
  const Case cases[] = {
      {"beyond the end", 512, 600, {{0, 512}}, 1.0}, {"at the end", 512, 512, {{0, 512}}, 1.0},
      {"negative", 512, -5, {{0, 512}}, 0.5},        {"one sample, at 0", 1, 0, {{0, 1}}, 0.5},
      {"one sample, at 1", 1, 1, {{0, 1}}, 1.0},     {"empty block", 0, 0, {}, 0},
  };
  create();
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parameter(0).SetNormalized(1.0);
    probe->calls.clear();
    FakeParameterChanges changes;
    changes.add(0, {{c.offset, 0.5}});
    ProcessDataBuilder block(2, c.samples);
    block.inputChanges(changes.changes());

    ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
    const float* base = block.output(0).data();
    const auto ranges = rangesOf(probe->calls, base);
    ASSERT_EQ(ranges.size(), c.ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
      EXPECT_EQ(ranges[i].start, c.ranges[i].start);
      EXPECT_EQ(ranges[i].end, c.ranges[i].end);
    }
    if (!probe->calls.empty()) {
      EXPECT_EQ(probe->calls[0].values[0], c.gainSeen);
    }
    EXPECT_EQ(parameter(0).GetNormalized(), 0.5);  // applied in every case
  }
}

// A negative sample count is an empty block: nothing runs, and each queue is read as far as
// an empty block can use (one point, the one at its end).
TEST_F(AudioPathTest, NegativeSampleCountIsAnEmptyBlock) {
  create();
  start();
  parameter(0).SetNormalized(1.0);
  FakeParameterChanges changes;
  changes.add(0, {{0, 0.5}, {0, 0.75}});
  ProcessDataBuilder block(2, 4);
  fill(block.output(0), 3.0f);
  block.inputChanges(changes.changes());
  block.data().numSamples = -3;

  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_EQ(parameter(0).GetNormalized(), 0.5);
  EXPECT_EQ(block.output(0)[0], 3.0f);
}

TEST_F(AudioPathTest, BlockWithoutChangesIsOneCallWithTheWholeBlock) {
  create();
  start(1024, 44100);
  ProcessDataBuilder block(2, 1000);
  fill(block.input(0), 0.5f);
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
  ASSERT_EQ(probe->calls.size(), 1u);
  EXPECT_EQ(probe->calls[0].samples, 1000);
  EXPECT_EQ(probe->calls[0].sampleRate, 44100);
  EXPECT_EQ(probe->calls[0].input[0].data(), block.input(0).data());
  EXPECT_EQ(block.output(0)[999], 0.5f);
}

TEST_F(AudioPathTest, InPlaceBuffersAreProcessedWhereTheyAre) {
  create();
  start();
  FakeParameterChanges changes;
  changes.add(0, {{3, 0.5}});
  ProcessDataBuilder block(2, 8);
  for (int32_t channel = 0; channel < 2; ++channel) {
    fill(block.input(channel), 4.0f);
    block.data().outputs->channelBuffers32[channel] = block.input(channel).data();
  }
  block.inputChanges(changes.changes());
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
  const std::vector<float> expected{4, 4, 4, 2, 2, 2, 2, 2};
  EXPECT_EQ(block.input(0), expected);
  EXPECT_EQ(block.input(1), expected);
}

// Host buses the layout cannot take are left out of the mapping; the rest still maps.
TEST_F(AudioPathTest, MismatchedInactiveAndIncompleteBusesAreLeftOut) {
  struct Case {
    const char* name;
    std::function<void(ProcessDataBuilder&, bus::Configuration&)> spoil;
    size_t inputs;
    size_t outputs;
  };
  const Case cases[] = {
      {"one channel for the stereo input",
       [](ProcessDataBuilder& block, bus::Configuration&) { block.data().inputs->numChannels = 1; },
       0, 2},
      {"a null channel pointer",
       [](ProcessDataBuilder& block, bus::Configuration&) {
         block.data().outputs->channelBuffers32[1] = nullptr;
       },
       2, 0},
      {"no pointer table",
       [](ProcessDataBuilder& block, bus::Configuration&) {
         block.data().inputs->channelBuffers32 = nullptr;
       },
       0, 2},
      {"inactive input bus",
       [](ProcessDataBuilder&, bus::Configuration& layout) {
         ASSERT_FALSE(layout.SetBusActive(bus::MediaTypeAudio, bus::DirectionInput, 0, false));
       },
       0, 2},
      {"no host input buses",
       [](ProcessDataBuilder& block, bus::Configuration&) { block.data().numInputs = 0; }, 0, 2},
      {"more host buses than configured",
       [](ProcessDataBuilder& block, bus::Configuration&) {
         static vst3::AudioBusBuffers two[2];
         two[0] = *block.data().outputs;
         two[1] = *block.data().outputs;
         block.data().outputs = two;
         block.data().numOutputs = 2;
       },
       2, 2},
  };
  // Each spoiled block comes between whole ones on the same instance, with fresh buffers each
  // time: the audio path keeps the previous call's lists, and neither a bus left out nor a
  // bus coming back may leave a stale or missing span behind.
  auto expectMapped = [&](const corvan::testing::ProcessCall& call, ProcessDataBuilder& block,
                          size_t inputs, size_t outputs) {
    EXPECT_EQ(call.input.size(), inputs);
    EXPECT_EQ(call.output.size(), outputs);
    EXPECT_EQ(call.inputBusChannels, std::vector<size_t>{inputs});
    EXPECT_EQ(call.outputBusChannels, std::vector<size_t>{outputs});
    for (size_t channel = 0; channel < call.input.size(); ++channel) {
      EXPECT_EQ(call.input[channel].data(), block.input(static_cast<int32_t>(channel)).data());
      EXPECT_EQ(call.input[channel].size(), 64u);
    }
    for (size_t channel = 0; channel < call.output.size(); ++channel) {
      EXPECT_EQ(call.output[channel].data(), block.output(static_cast<int32_t>(channel)).data());
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe->calls.clear();
    if (object != nullptr) object->vtbl->base.unknown.release(object);
    create();
    start();
    auto before = std::make_unique<ProcessDataBuilder>(2, 64);
    ASSERT_EQ(BridgeAudioProcess(id, &before->data()), vst3::kResultOk);
    ProcessDataBuilder block(2, 64);
    c.spoil(block, processor->layout());
    ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
    ASSERT_TRUE(
        !processor->layout().SetBusActive(bus::MediaTypeAudio, bus::DirectionInput, 0, true));
    before.reset();  // the next block's buffers may take the freed addresses: all the better
    ProcessDataBuilder after(2, 64);
    ASSERT_EQ(BridgeAudioProcess(id, &after.data()), vst3::kResultOk);
    ASSERT_EQ(probe->calls.size(), 3u);
    expectMapped(probe->calls[1], block, c.inputs, c.outputs);
    expectMapped(probe->calls[2], after, 2, 2);
  }
}

vst3::ProcessContext playingAt120(uint32_t extraState) {
  vst3::ProcessContext host{};
  host.state = vst3::ProcessContext::kTempoValid | vst3::ProcessContext::kProjectTimeMusicValid |
               vst3::ProcessContext::kContTimeValid | vst3::ProcessContext::kBarPositionValid |
               extraState;
  host.tempo = 120;
  host.projectTimeSamples = 96000;
  host.continousTimeSamples = 50000;
  host.projectTimeMusic = 8;
  host.barPositionMusic = 8;
  return host;
}

TEST_F(AudioPathTest, TransportMovesWithSubBlocksOnlyWhilePlaying) {
  create();
  start(512, 48000);
  for (bool playing : {true, false}) {
    SCOPED_TRACE(playing ? "playing" : "stopped");
    probe->calls.clear();
    FakeParameterChanges changes;
    changes.add(0, {{128, 0.5}});
    ProcessDataBuilder block(2, 512);
    block.inputChanges(changes.changes())
        .transport(playingAt120(playing ? vst3::ProcessContext::kPlaying : 0));
    ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
    ASSERT_EQ(probe->calls.size(), 2u);
    const auto& first = probe->calls[0].transport;
    const auto& second = probe->calls[1].transport;
    EXPECT_EQ(first.ProjectTimeSamples, 96000);
    EXPECT_EQ(first.ProjectTimeMusic, 8);
    EXPECT_EQ(second.ProjectTimeSamples, playing ? 96128 : 96000);
    EXPECT_EQ(second.ContinuousTimeSamples, playing ? 50128 : 50000);
    EXPECT_EQ(second.ProjectTimeMusic, playing ? 8 + 128.0 / 24000.0 : 8);
    EXPECT_EQ(second.BarPositionMusic, 8);
    EXPECT_EQ(second.IsPlaying, playing);
  }
  // The context keeps the block-start transport after the block.
  EXPECT_EQ(audio().Context()->Transport.ProjectTimeSamples, 96000);
}

TEST_F(AudioPathTest, TransportCopiesOnlyValidFields) {
  create();
  start();
  vst3::ProcessContext host{};
  host.tempo = 90;
  host.timeSigNumerator = 3;
  host.timeSigDenominator = 4;
  host.projectTimeMusic = 2;
  host.barPositionMusic = 1;
  host.cycleStartMusic = 4;
  host.cycleEndMusic = 12;
  host.projectTimeSamples = 777;
  host.continousTimeSamples = 888;
  host.samplesToNextClock = 9;
  for (bool valid : {false, true}) {
    SCOPED_TRACE(valid ? "all valid" : "nothing valid");
    probe->calls.clear();
    using C = vst3::ProcessContext;
    host.state = valid ? C::kPlaying | C::kRecording | C::kCycleActive | C::kTempoValid |
                             C::kTimeSigValid | C::kProjectTimeMusicValid | C::kBarPositionValid |
                             C::kCycleValid | C::kContTimeValid | C::kClockValid
                       : 0;
    ProcessDataBuilder block(2, 16);
    block.transport(host);
    ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
    const auto& t = probe->calls.at(0).transport;
    EXPECT_EQ(t.IsPlaying, valid);
    EXPECT_EQ(t.IsRecording, valid);
    EXPECT_EQ(t.IsCycling, valid);
    EXPECT_EQ(t.HasTempo, valid);
    EXPECT_EQ(t.Tempo, valid ? 90 : 0);
    EXPECT_EQ(t.TimeSigNumerator, valid ? 3 : 0);
    EXPECT_EQ(t.TimeSigDenominator, valid ? 4 : 0);
    EXPECT_EQ(t.ProjectTimeMusic, valid ? 2 : 0);
    EXPECT_EQ(t.BarPositionMusic, valid ? 1 : 0);
    EXPECT_EQ(t.CycleStartMusic, valid ? 4 : 0);
    EXPECT_EQ(t.CycleEndMusic, valid ? 12 : 0);
    EXPECT_EQ(t.ProjectTimeSamples, 777);  // always copied
    EXPECT_EQ(t.ContinuousTimeSamples, valid ? 888 : 0);
    EXPECT_EQ(t.SamplesToNextClock, valid ? 9 : 0);
  }
}

// Refused blocks call no ProcessAudio and write nothing: a 64-bit block, whose size differs
// from every accepted setup's, fails even while processing is off; a block longer than the
// setup's maximum fails while processing is on, whatever its sample size.
TEST_F(AudioPathTest, RefusedBlocksCallNoProcessAudioAndWriteNothing) {
  create();
  ASSERT_EQ(setup(32), vst3::kResultOk);
  ProcessDataBuilder block(2, 32);
  fill(block.output(0), 7.0f);
  // Processing off: success, nothing done.
  EXPECT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
  EXPECT_EQ(block.output(0), std::vector<float>(32, 7.0f));
  struct Case {
    const char* name;
    bool processing;
    int32_t sampleSize;
    int32_t channels;
    int32_t numSamples;
  };
  const Case cases[] = {
      {"64-bit, processing off", false, vst3::kSample64, 2, 32},
      {"64-bit, processing on", true, vst3::kSample64, 2, 32},
      {"64-bit, more samples than the setup's maximum", true, vst3::kSample64, 2, 4096},
      {"64-bit, a bus the layout does not have", true, vst3::kSample64, 1, 32},
      {"unknown size", true, 7, 2, 32},
      {"32-bit, one sample more than the setup's maximum", true, vst3::kSample32, 2, 33},
      {"32-bit, far more than the setup's maximum", true, vst3::kSample32, 2, 100000},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(BridgeAudioSetProcessing(id, c.processing ? 1 : 0), vst3::kResultOk);
    ProcessDataBuilder refused(c.channels, c.numSamples);
    if (c.sampleSize != vst3::kSample32) refused.samples64();
    refused.data().symbolicSampleSize = c.sampleSize;
    for (int32_t channel = 0; channel < c.channels; ++channel) {
      if (c.sampleSize == vst3::kSample32) {
        fill(refused.output(channel), 7.0f);
      } else {
        std::fill(refused.output64(channel).begin(), refused.output64(channel).end(), 7.0);
      }
    }
    EXPECT_EQ(BridgeAudioProcess(id, &refused.data()), vst3::kResultFalse) << c.name;
    for (int32_t channel = 0; channel < c.channels; ++channel) {
      if (c.sampleSize == vst3::kSample32) {
        EXPECT_EQ(refused.output(channel), std::vector<float>(refused.output(channel).size(), 7.0f))
            << c.name;
      } else {
        const std::vector<double>& out = refused.output64(channel);
        EXPECT_EQ(out, std::vector<double>(out.size(), 7.0)) << c.name;
      }
    }
  }
  EXPECT_EQ(BridgeAudioProcess(id, nullptr), vst3::kResultFalse);
  EXPECT_TRUE(probe->calls.empty());
  // The setup's maximum itself is processed.
  ProcessDataBuilder longest(2, 32);
  EXPECT_EQ(BridgeAudioProcess(id, &longest.data()), vst3::kResultOk);
  EXPECT_EQ(probe->calls.size(), 1u);
}

// A host's point and queue counts are claims: a queue that claims INT_MAX points, each of which
// it answers, costs no more reads than the block has sample offsets (and one at its end), and
// the points that matter still arrive.
TEST_F(AudioPathTest, ClaimedPointCountsAreReadOnlyAsFarAsTheBlockReaches) {
  create();
  start();
  struct Case {
    const char* name;
    int32_t numSamples;
    int32_t claimed;
  };
  const Case cases[] = {
      {"INT_MAX points, 64 samples", 64, std::numeric_limits<int32_t>::max()},
      {"INT_MAX points, an empty block", 0, std::numeric_limits<int32_t>::max()},
      {"a million points, 1 sample", 1, 1000000},
  };
  for (const Case& c : cases) {
    probe->calls.clear();
    FakeParameterChanges changes;
    auto& hostile = changes.add(0, {{0, 0.25}, {1, 0.5}, {2, 0.75}});
    hostile.claimedPoints = c.claimed;
    changes.add(1, {{0, 0.125}});
    ProcessDataBuilder block(2, c.numSamples);
    block.inputChanges(changes.changes());
    ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk) << c.name;
    EXPECT_LE(hostile.reads, static_cast<int64_t>(c.numSamples) + 1) << c.name;
    // The queue after the hostile one is still read.
    EXPECT_EQ(parameter(1).GetNormalized(), 0.125) << c.name;
    EXPECT_GE(parameter(0).GetNormalized(), 0.25) << c.name;
  }
}

// The process call reads the host's lists through their tables directly: a list or queue without
// a table, or with the methods it needs left null, counts as empty, and the queues after one
// that cannot answer its points are still read.
TEST_F(AudioPathTest, HostListsWithoutTablesOrMethodsCountAsEmpty) {
  struct Hollow {
    const void* vtbl;
  };
  static const void* const noMethods[8] = {};
  Hollow withoutTable{nullptr};
  Hollow withoutMethods{noMethods};
  // A queue that names parameter 0 and claims a point but has no getPoint, ahead of a working
  // queue of parameter 1.
  static const vst3::IParamValueQueueVtbl pointless = {{},
                                                       [](void*) -> vst3::ParamID { return 0; },
                                                       [](void*) -> int32_t { return 1; },
                                                       nullptr,
                                                       nullptr};
  static Hollow pointlessQueue{&pointless};
  static FakeParameterChanges working;
  static vst3::IParamValueQueue* workingQueue = working.add(1, {{0, 0.125}}).queue();
  static const vst3::IParameterChangesVtbl twoQueues = {
      {},
      [](void*) -> int32_t { return 2; },
      [](void*, int32_t index) -> vst3::IParamValueQueue* {
        return index == 0 ? reinterpret_cast<vst3::IParamValueQueue*>(&pointlessQueue)
                          : workingQueue;
      },
      nullptr};
  Hollow mixed{&twoQueues};
  struct Case {
    const char* name;
    void* changes;
    void* events;
  };
  const Case cases[] = {
      {"no tables", &withoutTable, &withoutTable},
      {"no methods", &withoutMethods, &withoutMethods},
      {"a queue without getPoint first", &mixed, nullptr},
  };
  create();
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe->calls.clear();
    parameter(0).SetNormalized(0.5);
    parameter(1).SetNormalized(0.5);
    ProcessDataBuilder block(2, 64);
    block.inputChanges(static_cast<vst3::IParameterChanges*>(c.changes));
    block.inputEvents(static_cast<vst3::IEventList*>(c.events));
    ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
    // Changes at offset 0 apply before the audio: one call for the whole block either way.
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0].samples, 64);
    EXPECT_EQ(parameter(0).GetNormalized(), 0.5);
    EXPECT_EQ(parameter(1).GetNormalized(), c.changes == &mixed ? 0.125 : 0.5);
  }
}

TEST_F(AudioPathTest, ProcessWithoutSetupRunsOnTheCreationContext) {
  create();
  ASSERT_EQ(BridgeAudioSetProcessing(id, 1), vst3::kResultOk);
  ProcessDataBuilder block(2, 64);
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
  ASSERT_EQ(probe->calls.size(), 1u);
  EXPECT_TRUE(probe->calls[0].input.empty());
  EXPECT_TRUE(probe->calls[0].output.empty());
  EXPECT_EQ(probe->calls[0].samples, 64);
  EXPECT_EQ(audio().Context()->ParameterChangeCapacity(), 8192u);
}

TEST_F(AudioPathTest, AutomationReachesTheProcessorClampedAndOnlyForKnownFiniteValues) {
  create();
  start();
  FakeParameterChanges changes;
  changes.add(0, {{0, 1.7}, {10, std::numeric_limits<double>::quiet_NaN()}});
  changes.add(1, {{20, -0.5}});
  changes.add(42, {{30, 0.5}});                                   // not in the registry
  changes.add(1, {{40, 0.25}}).pointAnswer = vst3::kResultFalse;  // unreadable points
  ProcessDataBuilder block(2, 64);
  block.inputChanges(changes.changes());
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);

  const std::vector<std::pair<uint32_t, double>> expected{{0, 1.0}, {1, 0.0}};
  EXPECT_EQ(probe->automation, expected);
  EXPECT_EQ(parameter(0).GetNormalized(), 1.0);  // NaN ignored
  EXPECT_EQ(parameter(1).GetNormalized(), 0.0);
  // Sub-blocks at 0 (nothing before it), 10, 20 and 30: [0,10) [10,20) [20,30) [30,64).
  EXPECT_EQ(probe->calls.size(), 4u);
}

TEST_F(AudioPathTest, ProgramSelectionsApplyBeforeTheOtherChangesOfTheirOffset) {
  const uint32_t selection = 7;
  create(corvan::testing::stereoEffectLayout(), {selection});
  FakeProgramSelection programs(
      selection, [this] { return audio().Processing(); }, &parameter(0));
  audio().SetPrograms(&programs);
  start();
  ASSERT_EQ(programs.running_.size(), 1u);
  EXPECT_TRUE(programs.running_[0].running);
  EXPECT_FALSE(programs.running_[0].processingAtThatMoment);  // raised before the flag

  const double before = parameter(selection).GetNormalized();
  FakeParameterChanges changes;
  changes.add(0, {{100, 0.5}});
  changes.add(selection, {{100, 0.75}});
  ProcessDataBuilder block(2, 256);
  block.inputChanges(changes.changes());
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);

  EXPECT_EQ(programs.pendingLooks, std::vector<size_t>{2});
  ASSERT_EQ(programs.selections.size(), 1u);
  EXPECT_EQ(programs.selections[0].value, 0.75);
  EXPECT_EQ(programs.selections[0].gainAtThatMoment, 1.0);  // gain change not yet applied
  EXPECT_EQ(parameter(0).GetNormalized(), 0.5);
  EXPECT_EQ(parameter(selection).GetNormalized(), before);  // never applied as a value
  EXPECT_EQ(probe->automation, (std::vector<std::pair<uint32_t, double>>{{0, 0.5}}));

  ASSERT_EQ(BridgeAudioSetProcessing(id, 0), vst3::kResultOk);
  ASSERT_EQ(programs.running_.size(), 2u);
  EXPECT_FALSE(programs.running_[1].running);
  EXPECT_FALSE(programs.running_[1].processingAtThatMoment);  // lowered after the flag
}

TEST_F(AudioPathTest, FailureInsideProcessIsCaughtAndTheHostFloatingPointStateRestored) {
  create();
  start();
  ProcessDataBuilder block(2, 16);
  const unsigned int hostState = _mm_getcsr();
  ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
  ASSERT_EQ(probe->calls.size(), 1u);
  const unsigned int flushBits = 0x8040;  // flush-to-zero and denormals-are-zero
  EXPECT_EQ(probe->calls[0].mxcsr & flushBits, flushBits);
  EXPECT_EQ(_mm_getcsr(), hostState);

  probe->throwInProcess = true;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultFalse);
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("corvan: panic in BridgeAudioProcess: processor exploded"),
            std::string::npos);
  EXPECT_EQ(_mm_getcsr(), hostState);
}

}  // namespace
}  // namespace corvan::bridge
