// A small class for the adapter's own tests: a gain over the stereo effect layout, a list
// parameter, a read-only meter and a program selector (neither of which may become a port), and
// a record of every block and every automated value it was given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "errors/format.h"
#include "framework/bus/configuration.h"
#include "framework/param/builder.h"
#include "framework/param/registry.h"
#include "framework/plugin/capabilities.h"
#include "framework/process/base_processor.h"
#include "framework/process/context.h"

namespace corvan::lv2::testing {

inline constexpr uint32_t kGainID = 0;
inline constexpr uint32_t kModeID = 1;
inline constexpr uint32_t kMeterID = 2;
inline constexpr uint32_t kProgramID = 3;

class fixtureProcessor final : public plugin::AutomationParameterProcessor,
                               public plugin::FactoryProgramProvider {
 public:
  fixtureProcessor() : base(bus::EffectStereo()) {
    gain = param::New(kGainID, "Gain").Range(0, 4).Default(1).Unit("dB").Build();
    mode =
        param::Choice(kModeID, "Mode 2", {{0, "Soft \"A\"", {}}, {1, "Hard", {}}, {2, "Off", {}}})
            .Default(1)
            .Build();
    auto meter = param::New(kMeterID, "Meter").AddFlags(param::IsReadOnly).Build();
    auto program = param::New(kProgramID, "Program").AddFlags(param::IsProgramChange).Build();
    (void)base.GetParameters()->Add({gain, mode, meter, program});
    blockLengths.reserve(1024);
    automated.reserve(1024);
  }

  std::shared_ptr<bus::Configuration> GetBuses() override { return base.GetBuses(); }
  int32_t GetLatencySamples() override { return 0; }
  std::shared_ptr<param::Registry> GetParameters() override { return base.GetParameters(); }
  int32_t GetTailSamples() override { return 0; }
  Error Initialize(double sampleRate, int32_t maxBlockSize) override {
    if (sampleRate < 1000) return Errorf("fixture: unsupported sample rate %g", sampleRate);
    return base.Initialize(sampleRate, maxBlockSize);
  }
  // Output = input * gain + the number of blocks processed before this one (so a fresh
  // processor is visible), on every channel the context has.
  void ProcessAudio(process::Context& context) override {
    blockLengths.push_back(context.NumSamples());
    const process::MultiBusContext* buses = context.Buses.get();
    busViewsMatch =
        buses != nullptr && buses->InputChannelCount(0) == 2 && buses->OutputChannelCount(0) == 2;
    for (int32_t channel = 0; busViewsMatch && channel < 2; ++channel) {
      const auto at = static_cast<size_t>(channel);
      busViewsMatch = buses->InputChannel(0, channel).data() == context.Input[at].data() &&
                      buses->OutputChannel(0, channel).data() == context.Output[at].data() &&
                      buses->OutputChannel(0, channel).size() == context.Output[at].size();
    }
    const auto g = static_cast<float>(gain->GetPlain());
    for (size_t channel = 0; channel < context.Output.size(); ++channel) {
      for (size_t i = 0; i < context.Output[channel].size(); ++i) {
        context.Output[channel][i] =
            context.Input[channel][i] * g + static_cast<float>(blockLengths.size() - 1);
      }
    }
  }
  Error SetActive(bool active) override { return base.SetActive(active); }
  void AutomationParameterChanged(uint32_t id, double value) override {
    automated.push_back({id, value});
  }

  plugin::FactoryProgramList FactoryPrograms() override {
    return {0, "Fixture", kProgramID, {"Quiet", "Loud"}, 0};
  }
  Error ApplyFactoryProgram(int32_t index) override {
    gain->SetPlain(index == 0 ? 0.5 : 3);
    mode->SetPlain(index == 0 ? 0 : 2);
    return Error();
  }

  std::vector<std::ptrdiff_t> blockLengths;
  // Whether the last block's main bus views showed exactly its flat channels.
  bool busViewsMatch = false;
  std::vector<std::pair<uint32_t, double>> automated;

 private:
  process::BaseProcessor base;
  std::shared_ptr<param::Parameter> gain;
  std::shared_ptr<param::Parameter> mode;
};

class fixturePlugin final : public plugin::Plugin {
 public:
  explicit fixturePlugin(std::string id = "dev.example.fixture") : id_(std::move(id)) {}
  std::unique_ptr<plugin::Processor> CreateProcessor() override {
    auto processor = std::make_unique<fixtureProcessor>();
    last = processor.get();
    return processor;
  }
  plugin::Info GetInfo() override { return {id_, "Fixture", "2.3.4", "Example", "Fx"}; }

  fixtureProcessor* last = nullptr;  // the processor made last

 private:
  std::string id_;
};

}  // namespace corvan::lv2::testing
