// Instances for the controller and program tests: a processor with three parameters (a
// continuous time, a percentage and a three-way choice), optionally with factory programs,
// created through the factory handler as a host would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bridge/class_id.h"
#include "bridge/component_impl.h"
#include "bridge/handlers.h"
#include "bridge/instance_registry.h"
#include "framework/param/builder.h"
#include "framework/param/registry.h"
#include "framework/plugin/capabilities.h"
#include "framework/plugin/registration.h"
#include "support/host/fake_component_handler.h"
#include "support/view/fake_editor.h"
#include "tables/component.h"

namespace corvan::bridge {

inline constexpr uint32_t kTimeID = 10;
inline constexpr uint32_t kMixID = 11;
inline constexpr uint32_t kModeID = 12;
inline constexpr uint32_t kProgramID = 99;

// What the tests see of one processor; shared so it outlives the processor.
struct ControllerProbe {
  std::vector<plugin::HostCall> hostCalls;
  std::vector<std::pair<uint32_t, double>> controllerChanges;
  std::vector<int32_t> appliedPrograms;
  std::vector<size_t> programsLoadedAtEachProcess;  // appliedPrograms.size() per ProcessAudio
  Error applyError;                                 // what ApplyFactoryProgram returns while set
  bool throwInApply = false;
};

// How the next processor is made.
struct ControllerSetup {
  std::vector<std::shared_ptr<param::Parameter>> extraParameters;
  std::optional<plugin::FactoryProgramList> programs;  // none: no FactoryProgramProvider
  // The normalized values program i sets when it is loaded, by parameter id.
  std::vector<std::vector<std::pair<uint32_t, double>>> programValues;
  bool editor = false;  // with programs: the processor offers a plain fake editor too
};

class ControllerProcessor : public plugin::ControllerParameterProcessor,
                            public plugin::HostCallObserver {
 public:
  ControllerProcessor(std::shared_ptr<ControllerProbe> probe, const ControllerSetup& setup)
      : probe_(std::move(probe)), registry_(param::NewRegistry()) {
    std::vector<std::shared_ptr<param::Parameter>> parameters = {
        param::New(kTimeID, "Time").Range(10, 5000).Default(500).Unit("ms").Build(),
        param::New(kMixID, "Mix").Range(0, 100).Default(50).Unit("%").Build(),
        param::Choice(kModeID, "Mode", {{0, "Small", {}}, {1, "Hall", {"big"}}, {2, "Plate", {}}})
            .Default(1)
            .Build(),
    };
    for (const auto& extra : setup.extraParameters) parameters.push_back(extra);
    if (Error err = registry_->Add(parameters)) throw std::runtime_error(err.Text());
  }

  std::shared_ptr<bus::Configuration> GetBuses() override { return nullptr; }
  int32_t GetLatencySamples() override { return 0; }
  std::shared_ptr<param::Registry> GetParameters() override { return registry_; }
  int32_t GetTailSamples() override { return 0; }
  Error Initialize(double, int32_t) override { return Error(); }
  void ProcessAudio(process::Context&) override {
    probe_->programsLoadedAtEachProcess.push_back(probe_->appliedPrograms.size());
  }
  Error SetActive(bool) override { return Error(); }
  void ControllerParameterChanged(uint32_t id, double value) override {
    probe_->controllerChanges.emplace_back(id, value);
  }
  void ObserveHostCall(const plugin::HostCall& call) override { probe_->hostCalls.push_back(call); }

 protected:
  std::shared_ptr<ControllerProbe> probe_;
  std::shared_ptr<param::Registry> registry_;
};

class ProgramProcessor : public ControllerProcessor, public plugin::FactoryProgramProvider {
 public:
  ProgramProcessor(std::shared_ptr<ControllerProbe> probe, const ControllerSetup& setup)
      : ControllerProcessor(std::move(probe), setup),
        list_(*setup.programs),
        values_(setup.programValues) {}

  plugin::FactoryProgramList FactoryPrograms() override { return list_; }
  Error ApplyFactoryProgram(int32_t index) override {
    if (probe_->throwInApply) throw std::runtime_error("program hook exploded");
    if (probe_->applyError) return probe_->applyError;
    probe_->appliedPrograms.push_back(index);
    if (static_cast<size_t>(index) < values_.size()) {
      for (auto [id, value] : values_[static_cast<size_t>(index)]) {
        registry_->Get(id)->SetNormalized(value);
      }
    }
    return Error();
  }

 private:
  plugin::FactoryProgramList list_;
  std::vector<std::vector<std::pair<uint32_t, double>>> values_;
};

class ProgramEditorProcessor final : public ProgramProcessor, public plugin::EditorProvider {
 public:
  using ProgramProcessor::ProgramProcessor;
  std::unique_ptr<plugin::EditorView> CreateEditor(const plugin::EditorContext&) override {
    return corvan::testing::makeFakeEditor(corvan::testing::EditorKind::Plain,
                                           std::make_shared<corvan::testing::EditorProbe>());
  }
};

class ControllerPlugin final : public plugin::Plugin {
 public:
  std::unique_ptr<plugin::Processor> CreateProcessor() override {
    lastProbe = std::make_shared<ControllerProbe>();
    if (setup.programs && setup.editor) {
      return std::make_unique<ProgramEditorProcessor>(lastProbe, setup);
    }
    if (setup.programs) return std::make_unique<ProgramProcessor>(lastProbe, setup);
    return std::make_unique<ControllerProcessor>(lastProbe, setup);
  }
  plugin::Info GetInfo() override { return {"test.controller", "Controller", "1", "T", "Fx"}; }

  ControllerSetup setup;
  std::shared_ptr<ControllerProbe> lastProbe;
};

// Five programs, "Default" (index 2) selected at creation, list id 0.
inline plugin::FactoryProgramList fivePrograms() {
  return {0, "Factory", kProgramID, {"Room", "Hall", "Default", "Plate", "Long"}, 2};
}

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin_ = std::make_shared<ControllerPlugin>();
    ASSERT_FALSE(plugin::RegisterClasses({plugin_}));
  }
  void TearDown() override { releaseAll(); }

  // A new instance (released at tear-down) and its id; 0 when creation failed.
  ComponentID create() {
    Digest cid = generateDeterministicUID("test.controller");
    auto* object = static_cast<vst3::IComponent*>(
        BridgeCreateInstance(reinterpret_cast<const char*>(cid.data())));
    if (object == nullptr) return 0;
    objects_.push_back(object);
    return reinterpret_cast<tables::Component*>(object)->componentID;
  }
  // The instance's controller side, as the audio path and the state path reach it.
  static controllerState& controllerOf(ComponentID id) {
    std::shared_ptr<componentWrapper> wrapper = getComponent(id);
    return static_cast<componentImpl&>(*wrapper->component).controller();
  }
  static param::Parameter& parameterOf(ComponentID id, uint32_t parameterID) {
    std::shared_ptr<componentWrapper> wrapper = getComponent(id);
    auto& component = static_cast<componentImpl&>(*wrapper->component);
    return *component.processor().GetParameters()->Get(parameterID);
  }
  // Releases every instance made so far, as the host's last release would.
  void releaseAll() {
    for (vst3::IComponent* object : objects_) object->vtbl->base.unknown.release(object);
    objects_.clear();
  }
  // A host component handler that outlives every instance of the test.
  corvan::testing::FakeComponentHandler& newHost(
      corvan::testing::FakeComponentHandler::Second second =
          corvan::testing::FakeComponentHandler::Second::Absent) {
    hosts_.push_back(std::make_unique<corvan::testing::FakeComponentHandler>(second));
    return *hosts_.back();
  }
  ControllerProbe& probe() { return *plugin_->lastProbe; }

  std::shared_ptr<ControllerPlugin> plugin_;
  std::vector<std::unique_ptr<corvan::testing::FakeComponentHandler>> hosts_;
  std::vector<vst3::IComponent*> objects_;
};

}  // namespace corvan::bridge
