// componentImpl: the plug-in side of one instance. It owns the processor and carries out the
// component operations the handlers forward to it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "bridge/component.h"
#include "bridge/controller_state.h"
#include "framework/plugin/capabilities.h"
#include "framework/plugin/plugin.h"

namespace corvan::bridge {

struct componentWrapper;

class componentImpl final : public Component {
 public:
  // newComponent: takes the processor; the observer capability is looked up once, here.
  explicit componentImpl(std::unique_ptr<plugin::Processor> processor);

  plugin::Processor& processor() { return *processor_; }
  void linkWrapper(componentWrapper* wrapper) { wrapper_ = wrapper; }
  componentWrapper* wrapper() const { return wrapper_; }

  // The edit-controller side: parameters as the host sees them and the factory programs.
  controllerState& controller() { return controller_; }

  // Reports a host call to the processor's observer, if it has one. Never allocates.
  void traceHostCall(std::string_view method, int64_t first = 0, int64_t second = 0,
                     int64_t third = 0, double value = 0) const;

  Error Initialize(void* hostContext) override;
  Error Terminate() override;
  std::array<uint8_t, 16> GetControllerClassID() override;
  Error SetIOMode(int32_t mode) override;
  Error SetActive(bool active) override;
  Error CanProcessSampleSize(int32_t symbolicSampleSize) override;
  uint32_t GetLatencySamples() override;
  uint32_t GetTailSamples() override;

 private:
  std::unique_ptr<plugin::Processor> processor_;
  plugin::HostCallObserver* hostCallObserver_ = nullptr;  // the processor itself, or null
  componentWrapper* wrapper_ = nullptr;                   // owns this component
  // mu: serializes SetActive, Terminate and processing setup; taken on the main thread
  // only, never by the audio thread.
  std::mutex mu_;
  int32_t maxBlockSize_ = 8192;
  bool active_ = false;      // guarded by mu_
  bool terminated_ = false;  // guarded by mu_

  // Declared after processor_, so it goes first: its programs call into the processor.
  controllerState controller_{*this};
};

inline int64_t hostFlag(bool value) { return value ? 1 : 0; }

}  // namespace corvan::bridge
