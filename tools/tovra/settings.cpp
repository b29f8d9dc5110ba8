// Applying --program and --set to an instance, the program first.
#include "tools/tovra/settings.h"

#include <algorithm>

#include "tools/tovra/parameter_values.h"

namespace tovra::tool {
namespace {

// Shared last step of --program and --set. The value is already normalized, and any result other
// than kResultOk counts as a refusal.
std::string setNormalized(PluginInstance& instance, const ParameterDescription& parameter,
                          double normalized) {
  vst3::IEditController* controller = instance.controller();
  vst3::tresult result = controller->vtbl->setParamNormalized(controller, parameter.id, normalized);
  if (result != vst3::kResultOk) {
    return "setParamNormalized(" + parameter.title + "): " + ResultName(result);
  }
  return "";
}

// A program is chosen by setting an ordinary parameter: the first one flagged as program change
// takes the value that the given text parses to.
std::string applyProgram(const std::string& program, PluginInstance& instance,
                         const std::vector<ParameterDescription>& parameters) {
  auto selector = std::find_if(parameters.begin(), parameters.end(), [](const auto& parameter) {
    // The flags are a bit set, so this one is masked out; the parameter may carry others too.
    return (parameter.flags & vst3::ParameterInfo::kIsProgramChange) != 0;
  });
  if (selector == parameters.end()) return "--program: the plug-in has no program parameter";
  double normalized = 0;
  // The parser's own reason is dropped in favour of the list of values the selector accepts, which
  // helps more after a mistyped name.
  if (!ParseParameterValue(instance, *selector, program, &normalized).empty()) {
    return "--program " + program + ": no such program (one of " + ValueNames(instance, *selector) +
           ")";
  }
  return setNormalized(instance, *selector, normalized);
}

// Splits the text, finds the parameter, then converts the value. The controller is touched only
// once all three succeed, so a malformed assignment changes nothing.
std::string applyAssignment(const std::string& assignment, PluginInstance& instance,
                            const std::vector<ParameterDescription>& parameters) {
  std::string name, value;
  if (!SplitAssignment(assignment, &name, &value)) {
    return "--set " + assignment + ": expected NAME=VALUE";
  }
  const ParameterDescription* parameter = FindParameter(parameters, name);
  if (parameter == nullptr) return "--set " + assignment + ": unknown parameter " + name;
  double normalized = 0;
  if (std::string failure = ParseParameterValue(instance, *parameter, value, &normalized);
      !failure.empty()) {
    return "--set " + failure;
  }
  return setNormalized(instance, *parameter, normalized);
}

}  // namespace

// Stops at the first failure without undoing anything: a program or assignment applied before it
// stays in the instance.
std::string ApplySettings(const Arguments& arguments, PluginInstance& instance,
                          const std::vector<ParameterDescription>& parameters) {
  if (arguments.has("program")) {
    if (std::string failure = applyProgram(arguments.last("program", ""), instance, parameters);
        !failure.empty()) {
      return failure;
    }
  }
  // Applied one after another, so when two assignments name the same parameter, the later one in
  // this list wins.
  for (const std::string& assignment : arguments.all("set")) {
    if (std::string failure = applyAssignment(assignment, instance, parameters); !failure.empty()) {
      return failure;
    }
  }
  return "";
}

// The caller owns the bundle, the instance and the parameter list. The bundle must outlive the
// instance, whose interfaces lead into the plug-in's code; RenderInstance declares the bundle
// first, so it is destroyed last.
std::string OpenConfiguredInstance(const std::string& bundlePath, long classIndex,
                                   const Arguments& arguments, Bundle& bundle,
                                   PluginInstance& instance,
                                   std::vector<ParameterDescription>& parameters) {
  if (std::string failure = bundle.Load(bundlePath); !failure.empty()) return failure;
  // The factory comes from the bundle, so loading has to succeed first. The narrowing cast loses
  // nothing for the render command, which limits --class to 0 through 1024.
  if (std::string failure = instance.Create(bundle.factory(), static_cast<int32_t>(classIndex));
      !failure.empty()) {
    return failure;
  }
  // Read before the settings are applied, because both options look up their parameter in this
  // list.
  if (std::string failure = instance.ReadParameters(&parameters); !failure.empty()) {
    return failure;
  }
  return ApplySettings(arguments, instance, parameters);
}

}  // namespace tovra::tool
