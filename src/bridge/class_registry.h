// The registered classes as the factory handlers read them: an immutable list published
// behind an atomic pointer, replaced whole by every successful registration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bridge/class_id.h"
#include "framework/plugin/plugin.h"

namespace corvan::bridge {

struct factoryClass {
  std::shared_ptr<plugin::Plugin> plugin;
  Digest cid;
  std::string name;  // Info.Name at registration time
};

using FactoryClassList = std::vector<factoryClass>;

// [any thread] The published list, or null before the first successful registration.
// Published lists live for the rest of the process, so the pointer stays valid.
const FactoryClassList* publishedClasses() noexcept;

// Frees the published and replaced lists and the vendor record. Only for the library's own
// unloading, when no host call can come any more: afterwards the registry is gone.
void releaseClassRegistry() noexcept;

}  // namespace corvan::bridge
