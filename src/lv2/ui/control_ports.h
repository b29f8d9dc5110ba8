// Which input port carries which parameter: the stereo audio ports come first, then one control
// port per automatable parameter, in the registry's order, in the parameter's plain units.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/param/parameter.h"
#include "framework/param/registry.h"

namespace corvan::lv2::ui {

struct controlPort {
  uint32_t index = 0;
  std::shared_ptr<param::Parameter> parameter;
};

// The control ports of a registry (none for null).
std::vector<controlPort> controlPorts(const std::shared_ptr<const param::Registry>& registry);

}  // namespace corvan::lv2::ui
