// A registered class whose processor has the effect stereo layout, two parameters and, on
// request, custom state and a latency that follows the state.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "bridge/class_id.h"
#include "bridge/handlers.h"
#include "framework/bus/configuration.h"
#include "framework/param/builder.h"
#include "framework/plugin/registration.h"
#include "framework/process/base_processor.h"
#include "framework/process/context.h"
#include "framework/stream/byte_stream.h"
#include "support/host/fake_processor.h"
#include "tables/component.h"

namespace corvan::bridge {

// Gives tests one live stereo effect component, created through the bridge, and direct access to
// the processor behind it. SetUp registers the plug-in first, then derives the class id and
// creates the instance, because creation looks the class up by that id. CreateProcessor stores a
// plain pointer in last, which processor() dereferences. Buses, parameters, initialization and
// activation go to a BaseProcessor, while latency, controller changes and host calls sit in public
// fields that a test can set or read.
class StereoProcessor final : public plugin::StatefulProcessor,
                              public plugin::LatencyChangeProcessor,
                              public plugin::ControllerParameterProcessor,
                              public plugin::HostCallObserver {
 public:
  StereoProcessor() : base_(bus::EffectStereo()) {
    base_.GetParameters()->Add(
        {param::New(0, "Time").Range(10, 5000).Default(500).Unit("ms").Build(),
         param::New(1, "Mix").Range(0, 100).Default(30).Unit("%").Build()});
  }
  std::shared_ptr<bus::Configuration> GetBuses() override { return base_.GetBuses(); }
  int32_t GetLatencySamples() override { return latency; }
  std::shared_ptr<param::Registry> GetParameters() override { return base_.GetParameters(); }
  int32_t GetTailSamples() override { return 0; }
  Error Initialize(double rate, int32_t block) override { return base_.Initialize(rate, block); }
  void ProcessAudio(process::Context& context) override { context.Clear(); }
  Error SetActive(bool active) override { return base_.SetActive(active); }

  // The custom block is one byte: the latency the state restores.
  Error SaveCustomState(ByteWriter& writer) override {
    // One byte holds latencies from 0 to 255; a latency of 300 would be saved as 44.
    uint8_t byte = static_cast<uint8_t>(latency);
    return writer.Write({&byte, 1}).err;
  }
  Error LoadCustomState(ByteReader& reader) override {
    uint8_t byte = 0;
    // An error returns before latency is assigned, so a state without its byte leaves the old
    // latency in place.
    if (Error err = ReadFull(reader, {&byte, 1})) return err;
    latency = byte;
    return Error();
  }
  void SetLatencyChangeNotifier(std::function<void()> notify) override {
    notifier = std::move(notify);
  }
  void ControllerParameterChanged(uint32_t id, double value) override {
    controllerChanges.emplace_back(id, value);
  }
  void ObserveHostCall(const plugin::HostCall& call) override {
    // Throws before the method is recorded, so a failed report leaves no entry in methods.
    if (call.Method == throwOnReport) throw std::runtime_error("observer exploded");
    methods.emplace_back(call.Method);
  }

  int32_t latency = 0;
  std::function<void()> notifier;
  std::vector<std::pair<uint32_t, double>> controllerChanges;
  std::vector<std::string> methods;
  std::string throwOnReport;  // the report of this method fails

 private:
  process::BaseProcessor base_;
};

class StereoPlugin final : public plugin::Plugin {
 public:
  std::unique_ptr<plugin::Processor> CreateProcessor() override {
    auto processor = std::make_unique<StereoProcessor>();
    // Not an owner: the caller gets the processor, and last dangles once that is destroyed. A
    // second call overwrites it.
    last = processor.get();
    return processor;
  }
  plugin::Info GetInfo() override { return {"test.stereo", "Stereo", "1", "V", "Fx"}; }
  StereoProcessor* last = nullptr;
};

class StereoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin_ = std::make_shared<StereoPlugin>();
    // An Error converts to true on failure, so false means the class was registered.
    ASSERT_FALSE(plugin::RegisterClasses({plugin_}));
    // Must be the same text as the id in GetInfo, or the lookup finds no such class.
    Digest cid = generateDeterministicUID("test.stereo");
    object_ = static_cast<vst3::IComponent*>(
        BridgeCreateInstance(reinterpret_cast<const char*>(cid.data())));
    ASSERT_NE(object_, nullptr);
    // Reads the id the bridge functions take out of the bridge's own layout of the object.
    id_ = reinterpret_cast<tables::Component*>(object_)->componentID;
  }
  void TearDown() override { object_->vtbl->base.unknown.release(object_); }
  StereoProcessor& processor() { return *plugin_->last; }

  std::shared_ptr<StereoPlugin> plugin_;
  vst3::IComponent* object_ = nullptr;
  ComponentID id_ = 0;
};

}  // namespace corvan::bridge
