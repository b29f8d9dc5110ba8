// EditorParameters: value reads and the begin/perform/end edit gestures of an editor.
#include "bridge/controller_editor_parameters.h"

#include <algorithm>
#include <cmath>

#include "bridge/component_impl.h"
#include "framework/param/registry.h"
#include "framework/stream/error_codes.h"

namespace corvan::bridge {

// Gives an editor access to the parameters of its instance by id. Every call locks the weak
// reference anew, so once the instance is gone reads answer (0, false) and edits answer
// ErrInvalidArgument. Edits check the id first; BeginEdit and EndEdit then only notify the host,
// while PerformEdit also changes the value.
std::shared_ptr<param::Parameter> EditorParameters::parameter(uint32_t id) const {
  std::shared_ptr<componentWrapper> wrapper = wrapper_.lock();
  if (!wrapper) return nullptr;
  auto* component = dynamic_cast<componentImpl*>(wrapper->component.get());
  if (component == nullptr) return nullptr;
  std::shared_ptr<param::Registry> registry = component->processor().GetParameters();
  if (!registry) return nullptr;
  param::Parameter* found = registry->Get(id);
  if (found == nullptr) return nullptr;
  // Shares the instance's ownership: the parameter lives as long as the processor.
  return std::shared_ptr<param::Parameter>(wrapper, found);
}

std::pair<double, bool> EditorParameters::Normalized(uint32_t id) const {
  std::shared_ptr<param::Parameter> found = parameter(id);
  if (!found) return {0.0, false};
  return {found->GetNormalized(), true};
}

Error EditorParameters::BeginEdit(uint32_t id) const {
  std::shared_ptr<componentWrapper> wrapper = wrapper_.lock();
  if (!wrapper || !parameter(id)) return ErrInvalidArgument;
  wrapper->notifyParamBeginEdit(id);
  return Error();
}

Error EditorParameters::PerformEdit(uint32_t id, double normalized) const {
  std::shared_ptr<componentWrapper> wrapper = wrapper_.lock();
  // The finite test must precede the clamp, because std::clamp lets NaN through unchanged.
  if (!wrapper || !parameter(id) || !std::isfinite(normalized)) return ErrInvalidArgument;
  const double clamped = std::clamp(normalized, 0.0, 1.0);
  // A refused value returns here, so the host never records an edit the instance did not take.
  // Both receive the clamped number: 1.2 arrives as 1.0.
  if (Error err = wrapper->component->SetParamNormalized(id, clamped)) return err;
  wrapper->notifyParamPerformEdit(id, clamped);
  return Error();
}

Error EditorParameters::EndEdit(uint32_t id) const {
  std::shared_ptr<componentWrapper> wrapper = wrapper_.lock();
  if (!wrapper || !parameter(id)) return ErrInvalidArgument;
  wrapper->notifyParamEndEdit(id);
  return Error();
}

}  // namespace corvan::bridge
