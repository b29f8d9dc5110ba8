// Reaching the controller side of an instance from a handler.
#pragma once

#include "bridge/component_impl.h"
#include "bridge/instance_registry.h"

namespace corvan::bridge {

// The instance's componentImpl, or null when its component is another implementation.
inline componentImpl* implOf(componentWrapper& wrapper) {
  return dynamic_cast<componentImpl*>(wrapper.component.get());
}

}  // namespace corvan::bridge
