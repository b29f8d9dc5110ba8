// The common half of a processor: its parameter registry, its bus layout, the sample rate and
// optional lifecycle hooks. A concrete processor holds one and forwards the contract's
// accessors to it, adding only its own parameters and its audio routine.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "errors/error.h"
#include "framework/bus/configuration.h"
#include "framework/param/registry.h"

namespace corvan::process {

class BaseProcessor {
 public:
  using InitializeHook = std::function<Error(double sampleRate, int32_t maxBlockSize)>;
  using SetActiveHook = std::function<Error(bool active)>;
  using ResetHook = std::function<void()>;

  // With the stereo layout (bus::Stereo()) when no layout is given.
  BaseProcessor();
  explicit BaseProcessor(bus::Configuration buses);

  // Stores the rate, then runs the initialize hook when set.
  Error Initialize(double sampleRate, int32_t maxBlockSize);
  // On deactivation the reset hook runs first; then the set-active hook when set.
  Error SetActive(bool active);

  const std::shared_ptr<param::Registry>& GetParameters() const { return params; }
  const std::shared_ptr<param::Registry>& Parameters() const { return params; }
  const std::shared_ptr<bus::Configuration>& GetBuses() const { return buses; }
  // [any thread] The rate of the last Initialize, 0 before.
  double SampleRate() const { return sampleRate.load(); }
  int32_t GetLatencySamples() const { return 0; }
  int32_t GetTailSamples() const { return 0; }

  void OnInitialize(InitializeHook hook) { onInitialize = std::move(hook); }
  void OnSetActive(SetActiveHook hook) { onSetActive = std::move(hook); }
  void OnReset(ResetHook hook) { onReset = std::move(hook); }

 private:
  std::shared_ptr<param::Registry> params;
  std::shared_ptr<bus::Configuration> buses;
  std::atomic<double> sampleRate{0};
  InitializeHook onInitialize;
  SetActiveHook onSetActive;
  ResetHook onReset;
};

std::unique_ptr<BaseProcessor> NewBaseProcessor(
    std::optional<bus::Configuration> buses = std::nullopt);

}  // namespace corvan::process
