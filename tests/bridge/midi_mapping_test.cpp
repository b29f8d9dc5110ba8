// IMidiMapping: whether a processor maps controllers, and the checks before and after asking it.
#include "audio_fixture.h"

namespace corvan::bridge {
namespace {

// Asks the bridge which parameter a MIDI controller is assigned to and checks two things: the
// answer, and whether the processor was consulted at all. The lambda in probe->mapping plays the
// processor's part and probe->mappingQueries counts its runs, which tells a refusal based on the
// arguments from one based on the processor's answer. The last two tests cover a layout that is
// refused for any controller and a processor without the capability.
TEST_F(AudioPathTest, ControllerAssignmentChecksItsArgumentsAndTheAnswer) {
  create(corvan::testing::stereoWithEventsLayout());
  EXPECT_EQ(BridgeHasMIDIControllerMapping(id), 1);
  probe->mapping = [](int32_t, int16_t, int16_t controller) {
    switch (controller) {
      case 1:
        return plugin::MIDIControllerTarget{1, true};
      case 129:
        // Parameter 0 is a valid target, so the row for controller 129 shows that success is not
        // judged by a nonzero id.
        return plugin::MIDIControllerTarget{0, true};
      case 2:
        return plugin::MIDIControllerTarget{0xFFFFFFFF, true};
      case 3:
        return plugin::MIDIControllerTarget{42, true};  // not in the registry
      default:
        return plugin::MIDIControllerTarget{};
    }
  };
  struct Case {
    int32_t bus;
    int16_t channel;
    int16_t controller;
    vst3::tresult result;
    uint32_t parameter;  // written on success
    // False where bus, channel or controller number is refused before the lambda runs: channel 15
    // and controller 129 still pass, 16 and 130 do not.
    bool asked;
  };
  const Case cases[] = {
      {0, 0, 1, vst3::kResultOk, 1, true},
      {0, 15, 129, vst3::kResultOk, 0, true},  // pitch bend still reaches the processor
      {0, 0, 130, vst3::kResultFalse, 0, false},
      {0, 0, -1, vst3::kResultFalse, 0, false},
      {0, 16, 1, vst3::kResultFalse, 0, false},
      {0, -1, 1, vst3::kResultFalse, 0, false},
      {1, 0, 1, vst3::kResultFalse, 0, false},  // one event input bus
      {-1, 0, 1, vst3::kResultFalse, 0, false},
      {0, 0, 2, vst3::kResultFalse, 0, true},  // the no-parameter id
      {0, 0, 3, vst3::kResultFalse, 0, true},  // an id the registry does not hold
      {0, 0, 4, vst3::kResultFalse, 0, true},  // not found
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bus << "/" << c.channel << "/" << c.controller);
    probe->mappingQueries = 0;
    // The lambda never returns 777, so finding it after a refused call proves the output was left
    // untouched.
    uint32_t parameter = 777;
    EXPECT_EQ(BridgeGetMIDIControllerAssignment(id, c.bus, c.channel, c.controller, &parameter),
              c.result);
    EXPECT_EQ(parameter, c.result == vst3::kResultOk ? c.parameter : 777u);
    EXPECT_EQ(probe->mappingQueries, c.asked ? 1 : 0);
  }
  EXPECT_EQ(BridgeGetMIDIControllerAssignment(id, 0, 0, 1, nullptr), vst3::kResultFalse);
}

TEST_F(AudioPathTest, ControllerAssignmentNeedsAnEventInputBus) {
  create(corvan::testing::stereoEffectLayout());
  // This lambda would accept anything, so the refusal has to come from the check made before it.
  probe->mapping = [](int32_t, int16_t, int16_t) { return plugin::MIDIControllerTarget{1, true}; };
  uint32_t parameter = 0;
  EXPECT_EQ(BridgeGetMIDIControllerAssignment(id, 0, 0, 1, &parameter), vst3::kResultFalse);
  EXPECT_EQ(probe->mappingQueries, 0);
}

// A processor without the capability: no mapping, every assignment refused. Also unknown ids.
TEST(MidiMappingWithoutCapability, AnswersNoMapping) {
  auto plugin = std::make_shared<corvan::testing::ProcessorPlugin>("test.nomapping", [] {
    return std::make_unique<corvan::testing::GainProcessor>(
        corvan::testing::stereoWithEventsLayout(), corvan::testing::gainParameters());
  });
  vst3::IComponent* object = createInstanceOf(plugin);
  ASSERT_NE(object, nullptr);
  const ComponentID id = componentIDOf(object);
  uint32_t parameter = 0;
  EXPECT_EQ(BridgeHasMIDIControllerMapping(id), 0);
  EXPECT_EQ(BridgeGetMIDIControllerAssignment(id, 0, 0, 1, &parameter), vst3::kResultFalse);
  // The id is used again after this release, and both calls must still answer with a plain
  // refusal.
  object->vtbl->base.unknown.release(object);
  EXPECT_EQ(BridgeHasMIDIControllerMapping(id), 0);
  EXPECT_EQ(BridgeGetMIDIControllerAssignment(id, 0, 0, 1, &parameter), vst3::kResultFalse);
}

}  // namespace
}  // namespace corvan::bridge
