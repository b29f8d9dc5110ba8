// A processor and a plug-in class for bridge and table tests: it records host calls through
// the observer capability, counts its lifecycle calls, and fails or throws on request.
// Header only, so the support library needs nothing of the framework.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "framework/plugin/capabilities.h"
#include "framework/plugin/plugin.h"

namespace corvan::testing {

// What a test wants to see of one processor, shared so it outlives the processor.
struct ProcessorProbe {
  std::vector<plugin::HostCall> hostCalls;
  int initializeCalls = 0;
  int setActiveCalls = 0;
  int terminateCalls = 0;
  bool throwInSetActive = false;
  Error terminateError;  // what the terminate hook returns while set
  bool destroyed = false;
  double lastSampleRate = 0;
};

class FakeProcessor final : public plugin::TerminatingProcessor, public plugin::HostCallObserver {
 public:
  explicit FakeProcessor(std::shared_ptr<ProcessorProbe> probe) : probe_(std::move(probe)) {}
  ~FakeProcessor() override { probe_->destroyed = true; }

  std::shared_ptr<bus::Configuration> GetBuses() override { return nullptr; }
  int32_t GetLatencySamples() override { return 64; }
  std::shared_ptr<param::Registry> GetParameters() override { return nullptr; }
  int32_t GetTailSamples() override { return 4800; }
  Error Initialize(double sampleRate, int32_t) override {
    ++probe_->initializeCalls;
    probe_->lastSampleRate = sampleRate;
    return Error();
  }
  void ProcessAudio(process::Context&) override {}
  Error SetActive(bool) override {
    ++probe_->setActiveCalls;
    if (probe_->throwInSetActive) throw std::runtime_error("processor exploded");
    return Error();
  }
  Error Terminate() override {
    ++probe_->terminateCalls;
    return probe_->terminateError;
  }
  void ObserveHostCall(const plugin::HostCall& call) override { probe_->hostCalls.push_back(call); }

 private:
  std::shared_ptr<ProcessorProbe> probe_;
};

// A class whose processors report to the probe of the most recent creation.
class FakePlugin final : public plugin::Plugin {
 public:
  FakePlugin(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {}

  std::unique_ptr<plugin::Processor> CreateProcessor() override {
    if (declineCreation) return nullptr;
    lastProbe = std::make_shared<ProcessorProbe>();
    return std::make_unique<FakeProcessor>(lastProbe);
  }
  plugin::Info GetInfo() override {
    ++infoCalls;
    return plugin::Info{id_, name_, "1.0.0", "Test Vendor", "Fx"};
  }

  std::shared_ptr<ProcessorProbe> lastProbe;
  bool declineCreation = false;
  int infoCalls = 0;

 private:
  std::string id_;
  std::string name_;
};

}  // namespace corvan::testing
