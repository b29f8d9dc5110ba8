// The classes a product registered, as the LV2 adapter reads them: in an LV2 binary this
// adapter, not the component bridge, implements the framework's RegisterClasses, so the product
// registers itself exactly as it does for the VST3 binary.
#pragma once

#include <memory>
#include <vector>

#include "framework/plugin/diagnostic.h"
#include "framework/plugin/plugin.h"

namespace corvan::lv2 {

struct registeredClass {
  std::shared_ptr<plugin::Plugin> plugin;
  plugin::Info info;  // as the class reported it at registration
};

using RegisteredClassList = std::vector<registeredClass>;

// [any thread] The published list, or null before the first successful registration. Published
// lists live for the rest of the process, so the pointer stays valid.
const RegisteredClassList* registeredClasses() noexcept;

// Frees the published and replaced lists and the vendor record. Only for the binary's own
// unloading, when no host call can come any more: afterwards the list is gone.
void releaseClassList() noexcept;

// Diagnostic lines go to standard error as the framework writes them.
using plugin::writeDiagnostic;

}  // namespace corvan::lv2
