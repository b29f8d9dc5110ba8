// controllerState: the edit-controller side of one instance that the processor's registry
// does not cover: its factory programs. The audio path reaches them through
// audioProgramSelection, handed to it at creation.
#pragma once

#include <cstdint>
#include <memory>

#include "bridge/programs_factory.h"
#include "bridge/values_restart.h"
#include "errors/error.h"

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

  // [main thread] A setParamNormalized of the selection parameter, from the host or the editor:
  // the program is selected (loaded now, or parked for the audio thread), and the host hears
  // of the values it changed later (programValuesNotice), never from inside this call.
  Error selectProgram(double normalized);
  // The deferred value-change notices of the instance, with the views whose frames run them.
  programValuesNotice& notice() { return notice_; }

  // True for the program-selection parameter, whose values choose programs.
  bool isProgramParameter(uint32_t id) const noexcept;
  // After a successful setState: the state brought the selection parameter's value itself.
  void discardPendingProgram() noexcept;

 private:
  componentImpl& owner_;
  std::unique_ptr<factoryPrograms> programs_;
  programValuesNotice notice_;
};

}  // namespace corvan::bridge
