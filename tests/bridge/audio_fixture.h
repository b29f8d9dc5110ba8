// One instance of a recording processor behind the handler family, for audio-path and MIDI
// tests, with a fake of the factory programs' audio-thread window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio_instance.h"
#include "bridge/component_impl.h"
#include "bridge/handlers.h"
#include "bridge/instance_registry.h"
#include "support/audio/test_processor.h"
#include "support/host/process_data.h"

namespace corvan::bridge {

// Records what the audio path asks of the programs, and the gain each call found in force.
class FakeProgramSelection final : public audioProgramSelection {
 public:
  FakeProgramSelection(uint32_t parameterID, std::function<bool()> processing,
                       param::Parameter* gain)
      : parameterID_(parameterID), processing_(std::move(processing)), gain_(gain) {}

  uint32_t SelectionParameterID() const override { return parameterID_; }
  void SetRunning(bool running) override { running_.push_back({running, processing_()}); }
  void ApplyPending(std::span<const process::ParameterChange> changes, void*) override {
    pendingLooks.push_back(changes.size());
  }
  void SelectFromAutomation(double normalized, int32_t, void*) override {
    selections.push_back({normalized, gain_->GetNormalized()});
  }

  struct RunningSwitch {
    bool running;
    bool processingAtThatMoment;
  };
  std::vector<RunningSwitch> running_;
  std::vector<size_t> pendingLooks;  // the number of collected changes each block
  struct Selection {
    double value;
    double gainAtThatMoment;
  };
  std::vector<Selection> selections;

 private:
  uint32_t parameterID_;
  std::function<bool()> processing_;
  param::Parameter* gain_;
};

class AudioPathTest : public ::testing::Test {
 protected:
  void SetUp() override { probe = std::make_shared<corvan::testing::AudioProbe>(); }
  void TearDown() override {
    if (object != nullptr) object->vtbl->base.unknown.release(object);
  }

  // Registers a class of recording processors with `layout` and creates one instance.
  void create(bus::Configuration layout = corvan::testing::stereoEffectLayout(),
              std::vector<uint32_t> extraParameters = {}) {
    auto plugin = std::make_shared<corvan::testing::ProcessorPlugin>("test.audio", [=, this]() {
      auto made = std::make_unique<corvan::testing::RecordingProcessor>(
          layout, corvan::testing::gainParameters(extraParameters), probe);
      processor = made.get();
      return std::unique_ptr<plugin::Processor>(std::move(made));
    });
    object = createInstanceOf(plugin);
    ASSERT_NE(object, nullptr);
    id = componentIDOf(object);
  }

  vst3::tresult setup(int32_t maxBlock = 512, double rate = 48000) {
    vst3::ProcessSetup host{vst3::kRealtime, vst3::kSample32, maxBlock, rate};
    return BridgeAudioSetupProcessing(id, &host);
  }
  // Set up and switched on.
  void start(int32_t maxBlock = 512, double rate = 48000) {
    ASSERT_EQ(setup(maxBlock, rate), vst3::kResultOk);
    ASSERT_EQ(BridgeAudioSetProcessing(id, 1), vst3::kResultOk);
  }
  audioPath& audio() { return static_cast<componentImpl&>(*getComponent(id)->component).audio(); }
  param::Parameter& parameter(uint32_t parameterID) {
    auto* found = audio().Context()->Parameters()->Get(parameterID);
    EXPECT_NE(found, nullptr);
    return *found;
  }
  // The host calls the observer saw with this method.
  std::vector<plugin::HostCall> hostCalls(std::string_view method) const {
    std::vector<plugin::HostCall> found;
    for (const auto& call : probe->hostCalls) {
      if (call.Method == method) found.push_back(call);
    }
    return found;
  }

  std::shared_ptr<corvan::testing::AudioProbe> probe;
  corvan::testing::RecordingProcessor* processor = nullptr;
  vst3::IComponent* object = nullptr;
  ComponentID id = 0;
};

}  // namespace corvan::bridge
