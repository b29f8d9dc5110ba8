// A command's --program and --set options applied to an instance through its controller, the
// program first, so that --set adjusts the chosen program rather than being undone by it.
#pragma once

#include <string>
#include <vector>

#include "tools/tovra/arguments.h"
#include "tools/tovra/bundle.h"
#include "tools/tovra/plugin_instance.h"

namespace tovra::tool {

// Empty on success, otherwise the one-line reason naming the option.
std::string ApplySettings(const Arguments& arguments, PluginInstance& instance,
                          const std::vector<ParameterDescription>& parameters);

// What every command that drives one instance starts with: load the bundle, create class
// `classIndex`, read its parameters and apply --program and --set. Empty on success.
std::string OpenConfiguredInstance(const std::string& bundlePath, long classIndex,
                                   const Arguments& arguments, Bundle& bundle,
                                   PluginInstance& instance,
                                   std::vector<ParameterDescription>& parameters);

}  // namespace tovra::tool
