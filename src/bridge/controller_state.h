// controllerState: the edit-controller side of one instance. It answers the host's parameter
// calls from the processor's registry and owns the instance's factory programs, whose
// pending selection the audio path takes up at every block start.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "bridge/programs_factory.h"
#include "framework/errors/error.h"
#include "framework/param/registry.h"
#include "framework/process/context.h"

namespace corvan::bridge {

class componentImpl;

// The description of one parameter as the controller hands it out.
struct ParameterInfo {
  uint32_t ID = 0;
  std::string Title;
  std::string ShortTitle;
  std::string Units;
  int32_t StepCount = 0;
  double DefaultValue = 0;  // normalized
  int32_t UnitID = 0;
  int32_t Flags = 0;
};

class controllerState {
 public:
  // `owner` holds this state as a member and outlives it.
  explicit controllerState(componentImpl& owner) : owner_(owner) {}
  controllerState(const controllerState&) = delete;
  controllerState& operator=(const controllerState&) = delete;

  // [main thread, at instance creation] Builds the factory programs when the processor offers
  // them. An error means the instance must not be created.
  Error attachFactoryPrograms();

  // Controller parameter operations. Each reports its host call to the observer first
  // (GetParamNormalized after its lookup, with the value it returns). The registry is fetched
  // from the processor anew for every call. Lock-free: values are atomic words.
  int32_t GetParameterCount();
  Result<ParameterInfo> GetParameterInfo(int32_t index);
  Result<std::string> GetParamStringByValue(uint32_t id, double normalized);
  Result<double> GetParamValueByString(uint32_t id, std::string_view text);
  double NormalizedParamToPlain(uint32_t id, double normalized);
  double PlainParamToNormalized(uint32_t id, double plain);
  double GetParamNormalized(uint32_t id);
  // The host's or the editor's new value. The program-selection parameter goes to the
  // program selection; NaN and infinities are accepted without effect; other values are
  // clamped to [0, 1]. The host is not notified: it made the change.
  Error SetParamNormalized(uint32_t id, double value);

  // The factory programs, or null when the processor offers none.
  factoryPrograms* programs() const { return programs_.get(); }

  // Entry points of the audio path and the state path; each does nothing without factory
  // programs, and none of them allocates or blocks.
  //
  // [audio thread] Right after the block's parameter changes were collected and before any
  // audio of the block: loads a program the controller selected while processing runs.
  void applyPendingProgram(std::span<const process::ParameterChange> changes) noexcept;
  // True for the program-selection parameter, whose block changes go to applyProgramChange
  // instead of being applied as plain values.
  bool isProgramParameter(uint32_t id) const noexcept;
  // [audio thread] A block change of the program-selection parameter, at its sample position.
  void applyProgramChange(double normalized) noexcept;
  // setProcessing(true) calls it before the processing flag is raised, setProcessing(false)
  // after the flag was cleared.
  void setProgramsRunning(bool running) noexcept;
  // After a successful setState.
  void discardPendingProgram() noexcept;

 private:
  param::Registry* registry() const;

  componentImpl& owner_;
  // Set once at creation, before the host sees the instance; read-only afterwards.
  std::unique_ptr<factoryPrograms> programs_;
};

}  // namespace corvan::bridge
