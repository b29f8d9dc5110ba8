// The audio path allocates nothing once processing is set up: 1000 process calls with
// automation, program selections, MIDI in and out, transport and odd block sizes, counted by
// replaced allocation functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "allocation_counter.h"
#include "bridge/audio_instance.h"
#include "bridge/component_impl.h"
#include "bridge/handlers.h"
#include "bridge/instance_registry.h"
#include "support/audio/test_processor.h"
#include "support/host/fake_events.h"
#include "support/host/process_data.h"
#include "tovra/product/reverb_parameters.h"
#include "tovra/product/tovra_reverb_class.h"

namespace corvan::bridge {
namespace {

constexpr uint32_t kSelection = 9;

// Gain, one output note per call, and an automation listener: nothing that allocates.
class RealtimeProcessor final : public corvan::testing::GainProcessor,
                                public plugin::AutomationParameterProcessor {
 public:
  RealtimeProcessor()
      : GainProcessor(corvan::testing::stereoWithEventsLayout(),
                      corvan::testing::gainParameters({kSelection})) {}
  void ProcessAudio(process::Context& context) override {
    applyGain(context);
    context.AddOutputEvent(midi::NewNoteOn(0, 60, 100, 0));
    ++calls;
  }
  void AutomationParameterChanged(uint32_t, double) override { ++automated; }
  int calls = 0;
  int automated = 0;
};

class CountingPrograms final : public audioProgramSelection {
 public:
  uint32_t SelectionParameterID() const override { return kSelection; }
  void SetRunning(bool) override {}
  void ApplyPending(std::span<const process::ParameterChange> changes, void*) override {
    looked += changes.size();
  }
  void SelectFromAutomation(double, int32_t, void*) override { ++selected; }
  size_t looked = 0;
  int selected = 0;
};

TEST(AudioPathRealtime, ThousandProcessCallsAllocateNothing) {
  RealtimeProcessor* processor = nullptr;
  auto plugin = std::make_shared<corvan::testing::ProcessorPlugin>("test.realtime", [&] {
    auto made = std::make_unique<RealtimeProcessor>();
    processor = made.get();
    return std::unique_ptr<plugin::Processor>(std::move(made));
  });
  vst3::IComponent* object = createInstanceOf(plugin);
  ASSERT_NE(object, nullptr);
  const ComponentID id = componentIDOf(object);
  CountingPrograms programs;
  static_cast<componentImpl&>(*getComponent(id)->component).audio().SetPrograms(&programs);

  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000};
  ASSERT_EQ(BridgeAudioSetupProcessing(id, &setup), vst3::kResultOk);
  ASSERT_EQ(BridgeAudioSetProcessing(id, 1), vst3::kResultOk);

  // Host objects filled before counting; the output list has room for everything it gets.
  const int32_t sizes[] = {512, 1, 0, 300, 512};
  std::vector<std::unique_ptr<corvan::testing::ProcessDataBuilder>> blocks;
  std::vector<std::unique_ptr<corvan::testing::FakeParameterChanges>> changes;
  corvan::testing::FakeEventList input;
  corvan::testing::FakeEventList output;
  output.events.reserve(64);
  for (int32_t offset : {0, 5, 5, 250}) {
    vst3::Event note{};
    note.type = vst3::Event::kNoteOnEvent;
    note.sampleOffset = offset;
    note.noteOn.pitch = 60;
    note.noteOn.velocity = 0.5f;
    input.events.push_back(note);
  }
  vst3::ProcessContext transport{};
  transport.state = vst3::ProcessContext::kPlaying | vst3::ProcessContext::kTempoValid |
                    vst3::ProcessContext::kProjectTimeMusicValid;
  transport.tempo = 120;
  for (int32_t samples : sizes) {
    auto& block =
        blocks.emplace_back(std::make_unique<corvan::testing::ProcessDataBuilder>(2, samples));
    auto& change = changes.emplace_back(std::make_unique<corvan::testing::FakeParameterChanges>());
    change->add(0, {{0, 0.1}, {64, 0.2}, {128, 0.3}, {192, 0.4}, {256, 0.5}, {320, 0.6}});
    change->add(1, {{100, 0.5}, {400, 0.25}});
    change->add(kSelection, {{200, 0.5}});
    block->inputChanges(change->changes())
        .inputEvents(input.list())
        .outputEvents(output.list())
        .transport(transport);
  }
  // One warm-up call per block shape, outside the count.
  for (auto& block : blocks) ASSERT_EQ(BridgeAudioProcess(id, &block->data()), vst3::kResultOk);

  size_t allocations = 0;
  int failures = 0;
  {
    corvan::testing::CountAllocations count;
    for (int call = 0; call < 1000; ++call) {
      auto& block = *blocks[static_cast<size_t>(call) % blocks.size()];
      output.events.clear();
      if (BridgeAudioProcess(id, &block.data()) != vst3::kResultOk) ++failures;
    }
    allocations = count.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(failures, 0);
  // The calls did the work that was counted: sub-blocks, automation, selections, notes out.
  EXPECT_GT(processor->calls, 2000);
  EXPECT_GT(processor->automated, 1000);
  EXPECT_GE(programs.selected, 1000 * 3 / 5);
  EXPECT_FALSE(output.events.empty());

  object->vtbl->base.unknown.release(object);
}

// The product's reverb behind the same path: its three parameters and its program automated in
// every other block (algorithm switches included), and a program the controller selects while
// processing runs, loaded by the audio thread at the start of the block after.
TEST(AudioPathRealtime, ReverbProcessCallsAllocateNothing) {
  vst3::IComponent* object = createInstanceOf(std::make_shared<tovra::product::tovraReverb>(false));
  ASSERT_NE(object, nullptr);
  const ComponentID id = componentIDOf(object);
  ASSERT_EQ(BridgeFactoryProgramListCount(id), 1);
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000};
  ASSERT_EQ(BridgeAudioSetupProcessing(id, &setup), vst3::kResultOk);
  ASSERT_EQ(BridgeAudioSetProcessing(id, 1), vst3::kResultOk);

  using tovra::product::algorithmID;
  using tovra::product::mixID;
  using tovra::product::programID;
  using tovra::product::t60ID;
  corvan::testing::ProcessDataBuilder automated(2, 512);
  corvan::testing::FakeParameterChanges changes;
  changes.add(t60ID, {{0, 0.2}, {100, 0.6}, {400, 0.9}});
  changes.add(mixID, {{50, 0.5}, {300, 1.0}});
  changes.add(algorithmID, {{0, 0.0}, {128, 0.25}, {256, 0.5}, {384, 1.0}});
  changes.add(programID, {{200, 0.25}, {450, 1.0}});  // programs 1 and 4
  automated.inputChanges(changes.changes());
  corvan::testing::ProcessDataBuilder plain(2, 512);
  ASSERT_EQ(BridgeAudioProcess(id, &automated.data()), vst3::kResultOk);  // warm-up
  ASSERT_EQ(BridgeAudioProcess(id, &plain.data()), vst3::kResultOk);

  size_t allocations = 0;
  int failures = 0;
  for (int call = 0; call < 1000; ++call) {
    corvan::testing::ProcessDataBuilder& block = call % 2 == 0 ? automated : plain;
    // [main thread, not counted] Program 3 while processing runs: parked for the next block.
    if (call % 2 == 1) {
      ASSERT_EQ(BridgeEditControllerSetParamNormalized(id, programID, 0.75), vst3::kResultOk);
    }
    block.input(0)[0] = 1.0f;  // an impulse every block keeps the reverb busy
    block.input(1)[0] = 1.0f;
    corvan::testing::CountAllocations count;
    if (BridgeAudioProcess(id, &block.data()) != vst3::kResultOk) ++failures;
    allocations += count.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(failures, 0);
  float peak = 0;
  for (float sample : plain.output(0)) peak = std::max(peak, std::abs(sample));
  EXPECT_GT(peak, 0.0f);
  // The last block loaded the parked program 3: the selection parameter shows it only once
  // the audio thread has loaded it.
  EXPECT_EQ(BridgeEditControllerGetParamNormalized(id, programID), 0.75);

  object->vtbl->base.unknown.release(object);
}

}  // namespace
}  // namespace corvan::bridge
