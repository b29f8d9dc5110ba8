// controllerState: attaching the factory programs to an instance and selecting one.
#include "bridge/controller_state.h"

#include "bridge/component_impl.h"
#include "bridge/instance_registry.h"
#include "framework/plugin/capabilities.h"

namespace corvan::bridge {

Error controllerState::attachFactoryPrograms() {
  auto* provider = dynamic_cast<plugin::FactoryProgramProvider*>(&owner_.processor());
  if (provider == nullptr) return Error();
  std::shared_ptr<param::Registry> registry = owner_.processor().GetParameters();
  auto [programs, err] = factoryPrograms::New(*provider, registry.get());
  if (err) return err;
  programs_ = std::move(programs);
  owner_.audio().SetPrograms(programs_.get());
  return Error();
}

Error controllerState::selectProgram(double normalized) {
  const double shown = programs_->parameter().GetNormalized();
  notice_.valuesBefore(*programs_);
  if (Error err = programs_->selectFromController(normalized)) return err;
  // Reselecting the program already shown loads nothing and needs no notice.
  const bool parked = (programs_->selectionWord() & programsPendingMask) != 0;
  if (!parked && programs_->parameter().GetNormalized() == shown) return Error();
  if (componentWrapper* wrapper = owner_.wrapper()) notice_.request(*wrapper, programs_.get());
  return Error();
}

bool controllerState::isProgramParameter(uint32_t id) const noexcept {
  return programs_ && id == programs_->parameterID();
}

void controllerState::discardPendingProgram() noexcept {
  if (programs_) programs_->discardPending();
}

}  // namespace corvan::bridge
