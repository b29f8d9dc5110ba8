// Which control port carries which parameter: the plug-in's own port layout, so that the UI
// writes to exactly the indices the description announces.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "errors/error.h"
#include "framework/param/parameter.h"
#include "framework/plugin/plugin.h"

namespace corvan::lv2::ui {

struct controlPort {
  uint32_t index = 0;
  std::shared_ptr<param::Parameter> parameter;
};

// The control ports of `processor`'s layout with the parameters they carry; the layout's errors.
Result<std::vector<controlPort>> controlPorts(plugin::Processor& processor);

}  // namespace corvan::lv2::ui
