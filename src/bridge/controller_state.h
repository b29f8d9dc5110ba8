// controllerState: the edit-controller side of one instance that the processor's registry
// does not cover: its factory programs, whose pending selection the audio path takes up at
// every block start.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "bridge/programs_factory.h"
#include "framework/errors/error.h"
#include "framework/process/context.h"

namespace corvan::bridge {

class componentImpl;

class controllerState {
 public:
  // `owner` holds this state as a member and outlives it.
  explicit controllerState(componentImpl& owner) : owner_(owner) {}
  controllerState(const controllerState&) = delete;
  controllerState& operator=(const controllerState&) = delete;

  // [main thread, at instance creation] Builds the factory programs when the processor offers
  // them and adds their selection parameter to its registry. An error means the instance
  // must not be created.
  Error attachFactoryPrograms();

  // The factory programs, or null when the processor offers none. Set once at creation,
  // before the host sees the instance; read-only afterwards.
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
  componentImpl& owner_;
  std::unique_ptr<factoryPrograms> programs_;
};

}  // namespace corvan::bridge
