// The classes the product registered while the UI binary loaded, in registration order: the
// UI binary answers the framework's registration functions itself, since it links no other
// format adapter.
#pragma once

#include <memory>
#include <vector>

#include "framework/plugin/plugin.h"

namespace corvan::lv2::ui {

struct registeredClass {
  std::shared_ptr<plugin::Plugin> plugin;
  plugin::Info info;  // read once, at registration
};

using RegisteredClassList = std::vector<registeredClass>;

// [any thread] The published list, empty before the first successful registration. Published
// lists live for the rest of the process, so the reference stays valid.
const RegisteredClassList& registeredClasses() noexcept;

}  // namespace corvan::lv2::ui
