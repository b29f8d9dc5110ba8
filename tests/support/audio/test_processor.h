// Processors for audio-path tests. The gain processor writes output = input * the plain value
// of its parameter 0 (1 where an output has no input), so a sample shows which value was in
// force when it was processed. The recording variant also keeps what every ProcessAudio call
// saw and offers every optional capability the audio path looks for.
// Header only, so the support library needs nothing of the framework.
#pragma once

#include <xmmintrin.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "framework/bus/configuration.h"
#include "framework/midi/event.h"
#include "framework/param/builder.h"
#include "framework/param/registry.h"
#include "framework/plugin/capabilities.h"
#include "framework/plugin/plugin.h"
#include "framework/process/context.h"

namespace corvan::testing {

// Supplies what an audio-path test assembles: a bus layout, a parameter registry, a processor and
// a plugin class that hands out processors. The processor shares the registry with the test, so a
// value changed there takes effect at the next ProcessAudio call. The recording variant also
// shares an AudioProbe: the test puts errors, answers and output events into it beforehand and
// reads the recorded calls from it afterwards. The probe has no lock, so a test must not touch it
// while another thread is calling the processor.
inline bus::Configuration stereoEffectLayout() {
  return bus::NewBuilder().WithStereoInput("Stereo In").WithStereoOutput("Stereo Out").MustBuild();
}

inline bus::Configuration stereoWithEventsLayout() {
  return bus::NewBuilder()
      .WithStereoInput("Stereo In")
      .WithStereoOutput("Stereo Out")
      .WithEventInput("MIDI In", 16)
      .WithEventOutput("MIDI Out", 16)
      .MustBuild();
}

// Parameters 0 ("Gain", plain 0..1, default 1) and 1 ("Other", default 0), and `extra` more.
inline std::shared_ptr<param::Registry> gainParameters(std::vector<uint32_t> extra = {}) {
  auto registry = param::NewRegistry();
  std::vector<std::shared_ptr<param::Parameter>> parameters{
      param::New(0, "Gain").Range(0, 1).Default(1).Build(),
      param::New(1, "Other").Range(0, 1).Default(0).Build()};
  // Extra parameters keep whatever range and default the builder starts with; only their id and
  // name are set.
  for (uint32_t id : extra) {
    parameters.push_back(param::New(id, "Extra " + std::to_string(id)).Build());
  }
  (void)registry->Add(parameters);
  return registry;
}

// Inherits plugin::Processor virtually, so a derived class that also reaches it virtually through
// another base still has a single Processor subobject.
class GainProcessor : public virtual plugin::Processor {
 public:
  explicit GainProcessor(bus::Configuration layout, std::shared_ptr<param::Registry> registry)
      : buses_(std::make_shared<bus::Configuration>(std::move(layout))),
        params_(std::move(registry)) {
    // Looks in params_ and not in the registry argument, which has been moved from by now. The
    // registry must hold parameter 0, because applyGain uses the pointer without a null check.
    gain_ = params_->Get(0);
  }

  std::shared_ptr<bus::Configuration> GetBuses() override { return buses_; }
  int32_t GetLatencySamples() override { return 0; }
  std::shared_ptr<param::Registry> GetParameters() override { return params_; }
  int32_t GetTailSamples() override { return 0; }
  Error Initialize(double, int32_t) override { return Error(); }
  Error SetActive(bool) override { return Error(); }
  void ProcessAudio(process::Context& context) override { applyGain(context); }

  // Refers to the same object GetBuses shares, so a change made here is seen by holders of that
  // pointer.
  bus::Configuration& layout() { return *buses_; }

 protected:
  void applyGain(process::Context& context) const {
    // The gain is read once per call, so one block has one gain even if the parameter changes
    // while it is processed.
    const auto gain = static_cast<float>(gain_->GetPlain());
    const auto samples = static_cast<size_t>(context.NumSamples());
    for (size_t channel = 0; channel < context.Output.size(); ++channel) {
      std::span<float> out = context.Output[channel];
      const bool hasInput = channel < context.Input.size();
      // Stops at the shorter of the block and the output span, so a short output buffer is not
      // overrun.
      for (size_t i = 0; i < samples && i < out.size(); ++i) {
        // The constant 1 also replaces samples past the end of a short input. With a gain of 0.25
        // such samples come out as 0.25.
        const float in =
            hasInput && i < context.Input[channel].size() ? context.Input[channel][i] : 1.0f;
        out[i] = in * gain;
      }
    }
  }

  std::shared_ptr<bus::Configuration> buses_;
  std::shared_ptr<param::Registry> params_;
  // Borrowed from the registry, which params_ keeps alive.
  param::Parameter* gain_ = nullptr;
};

// One ProcessAudio call as the processor saw it.
struct ProcessCall {
  std::ptrdiff_t samples = 0;
  double sampleRate = 0;
  // Views of the caller's buffers, not copies: the sizes and addresses are those of the call, but
  // the samples are whatever the memory holds when the test looks.
  std::vector<std::span<float>> input;
  std::vector<std::span<float>> output;
  std::vector<size_t> inputBusChannels;  // per bus view; empty without bus views
  std::vector<size_t> outputBusChannels;
  std::vector<double> values;  // normalized values of parameters 0 and 1
  process::TransportInfo transport;
  std::vector<midi::Event> events;
  // The SSE control and status register, which includes the flush-to-zero and denormals-are-zero
  // modes.
  unsigned int mxcsr = 0;
};

struct AudioProbe {
  std::vector<ProcessCall> calls;
  std::vector<plugin::HostCall> hostCalls;
  std::vector<std::pair<uint32_t, double>> automation;  // AutomationParameterChanged
  std::vector<std::pair<double, int32_t>> initializes;  // (sample rate, maximum block size)
  std::vector<bool> processingSwitches;
  Error initializeError;
  Error processingError;
  bool throwInProcess = false;
  // Put into the context's output queue by every ProcessAudio call.
  std::vector<midi::Event> outputEvents;
  // Set independently of outputEvents, so a test can announce a capacity that differs from the
  // number of events sent.
  int outputEventCapacity = 0;
  std::function<plugin::MIDIControllerTarget(int32_t, int16_t, int16_t)> mapping;
  int mappingQueries = 0;
};

// Overrides log to the probe before they return its prepared answer, so a call that is told to
// fail is still recorded. The records outlive the processor as long as the test holds the probe.
class RecordingProcessor final : public GainProcessor,
                                 public plugin::HostCallObserver,
                                 public plugin::AutomationParameterProcessor,
                                 public plugin::MIDIControllerMapper,
                                 public plugin::OutputEventCapacityProvider,
                                 public plugin::ProcessingStateProcessor {
 public:
  RecordingProcessor(bus::Configuration layout, std::shared_ptr<param::Registry> registry,
                     std::shared_ptr<AudioProbe> probe)
      : GainProcessor(std::move(layout), std::move(registry)), probe_(std::move(probe)) {}

  Error Initialize(double sampleRate, int32_t maxBlockSize) override {
    probe_->initializes.emplace_back(sampleRate, maxBlockSize);
    return probe_->initializeError;
  }
  void ProcessAudio(process::Context& context) override {
    // Thrown before anything is recorded or written, so a failed call leaves no ProcessCall and
    // does not touch the output.
    if (probe_->throwInProcess) throw std::runtime_error("processor exploded");
    ProcessCall call;
    call.samples = context.NumSamples();
    call.sampleRate = context.SampleRate;
    call.input = context.Input;
    call.output = context.Output;
    if (context.Buses) {
      for (const auto& bus : context.Buses->InputBuses) {
        call.inputBusChannels.push_back(bus.Channels.size());
      }
      for (const auto& bus : context.Buses->OutputBuses) {
        call.outputBusChannels.push_back(bus.Channels.size());
      }
    }
    // Needs both parameters 0 and 1 in the registry, as gainParameters provides.
    call.values = {params_->Get(0)->GetNormalized(), params_->Get(1)->GetNormalized()};
    call.transport = context.Transport;
    context.AppendInputEvents(call.events);
    // The register belongs to the current thread, so it has to be read inside the call to show the
    // floating-point mode the caller set up.
    call.mxcsr = _mm_getcsr();
    probe_->calls.push_back(std::move(call));
    // Added after the input events were collected, so call.events holds input only.
    for (const midi::Event& event : probe_->outputEvents) context.AddOutputEvent(event);
    applyGain(context);
  }
  void ObserveHostCall(const plugin::HostCall& call) override { probe_->hostCalls.push_back(call); }
  void AutomationParameterChanged(uint32_t id, double value) override {
    probe_->automation.emplace_back(id, value);
  }
  plugin::MIDIControllerTarget MIDIControllerAssignment(int32_t bus, int16_t channel,
                                                        int16_t controller) override {
    // Counted before the check, so queries made without a mapping function show up too; those get
    // a default-constructed target.
    ++probe_->mappingQueries;
    if (!probe_->mapping) return {};
    return probe_->mapping(bus, channel, controller);
  }
  int OutputEventCapacity(int32_t) override { return probe_->outputEventCapacity; }
  Error SetProcessing(bool on) override {
    probe_->processingSwitches.push_back(on);
    return probe_->processingError;
  }

 private:
  std::shared_ptr<AudioProbe> probe_;
};

// A class whose processors come from `make`.
class ProcessorPlugin final : public plugin::Plugin {
 public:
  ProcessorPlugin(std::string id, std::function<std::unique_ptr<plugin::Processor>()> make)
      : id_(std::move(id)), make_(std::move(make)) {}
  // Runs the factory on each call, so whether processors share a probe or registry depends on what
  // the function captures.
  std::unique_ptr<plugin::Processor> CreateProcessor() override { return make_(); }
  plugin::Info GetInfo() override { return plugin::Info{id_, id_, "1.0.0", "Test Vendor", "Fx"}; }

 private:
  std::string id_;
  std::function<std::unique_ptr<plugin::Processor>()> make_;
};

}  // namespace corvan::testing
