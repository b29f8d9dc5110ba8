// The ports derived from a processor: audio channels of the main buses, one control per
// automatable writable parameter in plain units, list parameters as enumerations.
#include "lv2/port_layout.h"

#include <gtest/gtest.h>

#include "lv2/unit/fixture_plugin.h"

namespace corvan::lv2 {
namespace {

using testing::fixtureProcessor;

TEST(PortLayout, StereoAudioThenTheAutomatableControls) {
  fixtureProcessor processor;
  // No Initialize call comes first: the ports must be derivable from the buses and parameters of a
  // processor that has not been set up.
  auto [layout, err] = DescribePorts(processor);
  ASSERT_FALSE(err) << err.Text();
  struct Expected {
    const char* symbol;
    bool input;
    ChannelRole role;
  };
  const std::vector<Expected> audio = {{"in_left", true, ChannelRole::left},
                                       {"in_right", true, ChannelRole::right},
                                       {"out_left", false, ChannelRole::left},
                                       {"out_right", false, ChannelRole::right}};
  // Fatal on a mismatch, because the loop below indexes both lists by the same counter.
  ASSERT_EQ(layout.audio.size(), audio.size());
  for (size_t i = 0; i < audio.size(); ++i) {
    EXPECT_EQ(layout.audio[i].symbol, audio[i].symbol);
    EXPECT_EQ(layout.audio[i].input, audio[i].input) << audio[i].symbol;
    EXPECT_EQ(layout.audio[i].role, audio[i].role) << audio[i].symbol;
  }
  EXPECT_EQ(layout.inputChannels, 2);
  EXPECT_EQ(layout.outputChannels, 2);
  // Control ports are numbered after the audio ports, so two inputs and two outputs (0 to 3) put
  // the first control at 4.
  EXPECT_EQ(layout.FirstControlIndex(), 4u);

  // The read-only meter and the program selector are no ports.
  ASSERT_EQ(layout.controls.size(), 2u);
  // A control keeps the parameter's ID apart from its port index: the port is found by position,
  // the parameter by this ID.
  const ControlPort& gain = layout.controls[0];
  EXPECT_EQ(gain.parameterID, testing::kGainID);
  EXPECT_EQ(gain.symbol, "gain");
  EXPECT_EQ(gain.minimum, 0);
  EXPECT_EQ(gain.maximum, 4);
  EXPECT_EQ(gain.defaultValue, 1);
  EXPECT_EQ(gain.unit, "dB");
  EXPECT_FALSE(gain.enumeration);

  const ControlPort& mode = layout.controls[1];
  // The symbol is formed from the name by lowering the case and putting an underscore for the
  // space, while the name keeps its spelling for display.
  EXPECT_EQ(mode.symbol, "mode_2");
  EXPECT_EQ(mode.name, "Mode 2");
  EXPECT_TRUE(mode.enumeration);
  EXPECT_EQ(mode.minimum, 0);
  EXPECT_EQ(mode.maximum, 2);
  EXPECT_EQ(mode.defaultValue, 1);
  ASSERT_EQ(mode.scalePoints.size(), 3u);
  // The label holds its quotation marks as they are; the layout carries raw text without escaping
  // it.
  const char* labels[] = {"Soft \"A\"", "Hard", "Off"};
  for (size_t i = 0; i < 3; ++i) {
    // A scale point's value is the plain value of its option, so three options give 0, 1 and 2,
    // which agrees with the minimum 0 and maximum 2 above.
    EXPECT_EQ(mode.scalePoints[i].value, static_cast<double>(i));
    EXPECT_EQ(mode.scalePoints[i].label, labels[i]);
  }
}

// A processor with any parameters and buses, for the layouts the fixture does not show.
class listProcessor final : public plugin::Processor {
 public:
  listProcessor(bus::Configuration buses, std::vector<std::shared_ptr<param::Parameter>> list)
      : base(std::move(buses)) {
    (void)base.GetParameters()->Add(list);
  }
  // Buses and parameters both come from the one base, so the layout is built from exactly what the
  // constructor was given.
  std::shared_ptr<bus::Configuration> GetBuses() override { return base.GetBuses(); }
  int32_t GetLatencySamples() override { return 0; }
  std::shared_ptr<param::Registry> GetParameters() override { return base.GetParameters(); }
  int32_t GetTailSamples() override { return 0; }
  Error Initialize(double, int32_t) override { return Error(); }
  void ProcessAudio(process::Context&) override {}
  Error SetActive(bool) override { return Error(); }

 private:
  process::BaseProcessor base;
};

TEST(PortLayout, SymbolsThatCollideAreRefused) {
  // The names differ and so do the IDs, 0 and 1, but the slash and the space both become an
  // underscore, leaving "dry_wet" twice.
  listProcessor processor(bus::EffectStereo(),
                          {param::New(0, "Dry/Wet").Build(), param::New(1, "dry wet").Build()});
  EXPECT_EQ(DescribePorts(processor).err.Text(), "lv2 ports: duplicate port symbol \"dry_wet\"");
  // An audio port's symbol counts too.
  listProcessor shadowing(bus::EffectStereo(), {param::New(0, "In Left").Build()});
  EXPECT_EQ(DescribePorts(shadowing).err.Text(), "lv2 ports: duplicate port symbol \"in_left\"");
}

}  // namespace
}  // namespace corvan::lv2
