// EditorParameters: the parameter access an editor gets for its instance. An edit gesture is
// BeginEdit, any number of PerformEdit, EndEdit; each value takes effect inside the instance
// before the host hears of it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "bridge/instance_registry.h"
#include "errors/error.h"
#include "framework/param/parameter.h"

namespace corvan::bridge {

class EditorParameters {
 public:
  EditorParameters() = default;
  // Holds the instance weakly: an editor that outlives its instance finds no parameters
  // instead of keeping a released instance alive.
  explicit EditorParameters(const std::shared_ptr<componentWrapper>& wrapper) : wrapper_(wrapper) {}

  // The parameter for `id`, or null when the instance is gone, its component is not a
  // componentImpl, the processor has no registry or the id names no parameter. The result
  // keeps the instance alive while it is held.
  std::shared_ptr<param::Parameter> parameter(uint32_t id) const;

  // (current normalized value, true), or (0, false) without such a parameter.
  std::pair<double, bool> Normalized(uint32_t id) const;
  // "invalid argument" for an id that names no parameter; otherwise tells the host.
  Error BeginEdit(uint32_t id) const;
  // "invalid argument" for an id that names no parameter or a non-finite value. Otherwise
  // sets the clamped value as the controller's setParamNormalized would (observer report and
  // program selection included) and, when that succeeds, tells the host.
  Error PerformEdit(uint32_t id, double normalized) const;
  // "invalid argument" for an id that names no parameter; otherwise tells the host.
  Error EndEdit(uint32_t id) const;

 private:
  std::weak_ptr<componentWrapper> wrapper_;
};

}  // namespace corvan::bridge
