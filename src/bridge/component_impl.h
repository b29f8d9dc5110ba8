// componentImpl: the plug-in side of one instance. It owns the processor and carries out the
// lifecycle, bus, state and controller-parameter operations the handlers forward to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "bridge/audio_path.h"
#include "bridge/component.h"
#include "bridge/controller_state.h"
#include "framework/bus/configuration.h"
#include "framework/param/registry.h"
#include "framework/plugin/capabilities.h"
#include "framework/plugin/plugin.h"
#include "framework/process/context.h"
#include "framework/state/manager.h"

namespace corvan::bridge {

struct componentWrapper;

// The speaker arrangement for a channel count: the published layouts for 1, 2, 4-8 channels,
// the lowest n bits otherwise (all 64 from 64 channels up).
uint64_t speakerArrangement(int32_t channels);

class componentImpl final : public Component {
 public:
  // newComponent: takes the processor, looks up the observer capability once and makes a
  // processing context for 8192 samples.
  explicit componentImpl(std::unique_ptr<plugin::Processor> processor);

  plugin::Processor& processor() { return *processor_; }
  void linkWrapper(componentWrapper* wrapper) { wrapper_ = wrapper; }
  componentWrapper* wrapper() const { return wrapper_; }
  // The audio path: processing setup, the processing switch and process.
  audioPath& audio() { return audio_; }

  // The edit-controller side: the factory programs and their selection word.
  controllerState& controller() { return controller_; }
  // [audio thread] The current processing context; replaced only by processing setup.
  process::Context* context() const { return audio_.Context(); }

  // Reports a host call to the processor's observer, if it has one. Never allocates.
  void traceHostCall(std::string_view method, int64_t first = 0, int64_t second = 0,
                     int64_t third = 0, double value = 0) const {
    // Inline test: the audio thread traces every process call and every automation point,
    // and nearly no processor observes them.
    if (hostCallObserver_ != nullptr) observeHostCall(method, first, second, third, value);
  }
  // Whether traceHostCall reaches anybody: lets a loop over many calls test once.
  bool TracesHostCalls() const { return hostCallObserver_ != nullptr; }

  // The processor's registry, or "component has no processor" / "processor has no parameter
  // registry".
  Result<std::shared_ptr<param::Registry>> parameterRegistry() const;
  Result<std::shared_ptr<state::Manager>> stateManager() const;
  // busConfig when fetched, otherwise the processor's layout (may be null).
  std::shared_ptr<bus::Configuration> buses() const;
  int32_t audioBusCount(int32_t direction) const;
  Result<uint64_t> busArrangement(int32_t direction, int32_t index) const;

  Error ActivateBus(int32_t mediaType, int32_t direction, int32_t index, bool state) override;
  Error CanProcessSampleSize(int32_t symbolicSampleSize) override;
  Result<uint64_t> GetBusArrangement(int32_t direction, int32_t index) override;
  int32_t GetBusCount(int32_t mediaType, int32_t direction) override;
  Result<BusInfo> GetBusInfo(int32_t mediaType, int32_t direction, int32_t index) override;
  std::array<uint8_t, 16> GetControllerClassID() override;
  uint32_t GetLatencySamples() override;
  double GetParamNormalized(uint32_t id) override;
  Result<std::string> GetParamStringByValue(uint32_t id, double value) override;
  Result<double> GetParamValueByString(uint32_t id, std::string_view text) override;
  int32_t GetParameterCount() override;
  Result<ParameterInfo> GetParameterInfo(int32_t index) override;
  Result<std::vector<uint8_t>> GetState() override;
  uint32_t GetTailSamples() override;
  Error Initialize(void* hostContext) override;
  double NormalizedParamToPlain(uint32_t id, double value) override;
  double PlainParamToNormalized(uint32_t id, double value) override;
  Error SetActive(bool active) override;
  Error SetBusArrangements(std::span<const uint64_t> inputs,
                           std::span<const uint64_t> outputs) override;
  Error SetIOMode(int32_t mode) override;
  Error SetParamNormalized(uint32_t id, double value) override;
  Error SetState(std::span<const uint8_t> bytes) override;
  Error Terminate() override;

 private:
  param::Parameter* parameter(uint32_t id) const;

  std::unique_ptr<plugin::Processor> processor_;
  void observeHostCall(std::string_view method, int64_t first, int64_t second, int64_t third,
                       double value) const;

  plugin::HostCallObserver* hostCallObserver_ = nullptr;  // the processor itself, or null
  componentWrapper* wrapper_ = nullptr;                   // owns this component
  // Written by Initialize (and processing setup) on the main thread, read by bus queries.
  std::shared_ptr<bus::Configuration> busConfig_;
  // mu: serializes SetActive, Terminate and processing setup; taken on the main thread
  // only, never by the audio thread.
  std::mutex mu_;
  int32_t maxBlockSize_ = 8192;
  bool active_ = false;      // guarded by mu_
  bool terminated_ = false;  // guarded by mu_

  // Declared after processor_, so it goes first: its programs call into the processor.
  controllerState controller_{*this};
  // Declared last: it is built from the processor, mu_, maxBlockSize_ and busConfig_. It owns
  // the processing context.
  audioPath audio_{*this, mu_, maxBlockSize_, busConfig_};
};

inline int64_t hostFlag(bool value) { return value ? 1 : 0; }

}  // namespace corvan::bridge
