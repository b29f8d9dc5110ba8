// The audio path and the controller mapping as a host reaches them: through the component
// object's IAudioProcessor and IMidiMapping tables.
#include "audio_fixture.h"
#include "support/host/fake_events.h"

namespace corvan::bridge {
namespace {

// Here the bridge is called the way a host does it, through function tables obtained from the
// component object. The helper asks for an interface by its identifier and returns null when the
// object does not offer it. An interface that is returned carries a reference, which the tests
// give back through that interface's own release entry. One test runs setup, switch and process in
// that order through the audio table, and the other compares a processor that maps MIDI
// controllers with one that does not.
template <typename Interface>
Interface* queryInterface(vst3::IComponent* object, const vst3::Uid& iid) {
  void* answer = nullptr;
  if (object->vtbl->base.unknown.queryInterface(object, reinterpret_cast<const char*>(iid.bytes),
                                                &answer) != vst3::kResultOk) {
    return nullptr;
  }
  return static_cast<Interface*>(answer);
}

TEST_F(AudioPathTest, HostProcessesThroughTheAudioProcessorTable) {
  create();
  auto* audioProcessor = queryInterface<vst3::IAudioProcessor>(object, vst3::kIAudioProcessorIid);
  ASSERT_NE(audioProcessor, nullptr);
  const vst3::IAudioProcessorVtbl* table = audioProcessor->vtbl;
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 256, 44100};
  ASSERT_EQ(table->setupProcessing(audioProcessor, &setup), vst3::kResultOk);
  ASSERT_EQ(table->setProcessing(audioProcessor, 1), vst3::kResultOk);

  corvan::testing::FakeParameterChanges changes;
  changes.add(0, {{64, 0.5}});
  corvan::testing::ProcessDataBuilder block(2, 128);
  // With an input of ones, each output sample equals the gain applied to it. The point at 64
  // splits the 128 samples into two processor calls: samples 0 to 63 keep gain 1, and 0.5 starts
  // exactly at sample 64.
  std::fill(block.input(0).begin(), block.input(0).end(), 1.0f);
  block.inputChanges(changes.changes());
  ASSERT_EQ(table->process(audioProcessor, &block.data()), vst3::kResultOk);
  EXPECT_EQ(block.output(0)[63], 1.0f);
  EXPECT_EQ(block.output(0)[64], 0.5f);
  EXPECT_EQ(probe->calls.size(), 2u);

  corvan::testing::ProcessDataBuilder doubles(2, 128);
  // Setup agreed on 32-bit samples, so a block marked as 64-bit is refused.
  doubles.samples64();
  EXPECT_EQ(table->process(audioProcessor, &doubles.data()), vst3::kResultFalse);
  audioProcessor->vtbl->unknown.release(audioProcessor);
}

TEST_F(AudioPathTest, MidiMappingTableIsOfferedOnlyWithTheCapability) {
  create(corvan::testing::stereoWithEventsLayout());
  // The answer is the same for every controller, so the 1 read back below must have come from this
  // function and not from the initial 0.
  probe->mapping = [](int32_t, int16_t, int16_t) { return plugin::MIDIControllerTarget{1, true}; };
  auto* mapping = queryInterface<vst3::IMidiMapping>(object, vst3::kIMidiMappingIid);
  ASSERT_NE(mapping, nullptr);
  vst3::ParamID parameter = 0;
  EXPECT_EQ(mapping->vtbl->getMidiControllerAssignment(mapping, 0, 0, 7, &parameter),
            vst3::kResultOk);
  EXPECT_EQ(parameter, 1u);
  // A missing output pointer gets its own error code, although the mapping would have found a
  // parameter.
  EXPECT_EQ(mapping->vtbl->getMidiControllerAssignment(mapping, 0, 0, 7, nullptr),
            vst3::kInvalidArgument);
  mapping->vtbl->unknown.release(mapping);

  // The layout, event bus included, is the same as above. Only the processor type differs, so the
  // event input alone does not make the mapping table available.
  auto plugin = std::make_shared<corvan::testing::ProcessorPlugin>("test.plain", [] {
    return std::make_unique<corvan::testing::GainProcessor>(
        corvan::testing::stereoWithEventsLayout(), corvan::testing::gainParameters());
  });
  vst3::IComponent* plain = createInstanceOf(plugin);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(queryInterface<vst3::IMidiMapping>(plain, vst3::kIMidiMappingIid), nullptr);
  // This instance was made without create(), so the test releases it itself.
  plain->vtbl->base.unknown.release(plain);
}

}  // namespace
}  // namespace corvan::bridge
