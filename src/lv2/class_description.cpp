// Describing one class for the Turtle text: its record, ports and factory presets.
#include "lv2/class_description.h"

#include "errors/format.h"
#include "framework/param/registry.h"
#include "framework/plugin/capabilities.h"
#include "lv2/plugin_uri.h"

namespace corvan::lv2 {
namespace {

// The control values `processor` holds now, in the layout's port order.
std::vector<double> controlValues(plugin::Processor& processor, const PortLayout& ports) {
  std::vector<double> values;
  const std::shared_ptr<param::Registry> parameters = processor.GetParameters();
  for (const ControlPort& port : ports.controls) {
    // A missing registry or an unknown ID falls back to the port's default, so the result keeps
    // one value per port and positions still match the layout.
    const param::Parameter* parameter = parameters ? parameters->Get(port.parameterID) : nullptr;
    values.push_back(parameter != nullptr ? parameter->GetPlain() : port.defaultValue);
  }
  return values;
}

// The probe only tells whether there are programs and what they are called. A cast of a null
// pointer gives null, so a class without a processor or without the interface ends with no presets
// and no error.
Error describePresets(classDescription& description, plugin::Plugin& plugin) {
  std::unique_ptr<plugin::Processor> probe = plugin.CreateProcessor();
  auto* provider = dynamic_cast<plugin::FactoryProgramProvider*>(probe.get());
  if (provider == nullptr) return Error();
  const plugin::FactoryProgramList programs = provider->FactoryPrograms();
  for (size_t index = 0; index < programs.Names.size(); ++index) {
    // A fresh processor per program: each preset holds exactly what its program sets.
    std::unique_ptr<plugin::Processor> processor = plugin.CreateProcessor();
    auto* programProvider = dynamic_cast<plugin::FactoryProgramProvider*>(processor.get());
    // Also taken when CreateProcessor returned null this time.
    if (programProvider == nullptr) return Errorf("the class changed its programs");
    if (Error err = programProvider->ApplyFactoryProgram(static_cast<int32_t>(index))) {
      return Errorf("program %d: %w", index, err);
    }
    // The values are read after the program was applied. The same index picks the program, its
    // name and its URI.
    description.presets.push_back({PresetURI(description.uri, static_cast<int>(index)),
                                   programs.Names[index],
                                   controlValues(*processor, description.ports)});
  }
  return Error();
}

Error describe(classDescription& description, plugin::Plugin& plugin) {
  std::unique_ptr<plugin::Processor> processor = plugin.CreateProcessor();
  if (!processor) return Errorf("the class made no processor");
  auto [ports, err] = DescribePorts(*processor);
  if (err) return err;
  // Must be set before describePresets, which walks description.ports for the values; with an
  // empty layout every preset would hold none.
  description.ports = std::move(ports);
  description.editor = dynamic_cast<plugin::EditorProvider*>(processor.get()) != nullptr;
  return describePresets(description, plugin);
}

}  // namespace

Result<classDescription> DescribeClass(const registeredClass& entry,
                                       const plugin::FactoryInfo& vendor) {
  classDescription description;
  // Set before describe, because the preset URIs are built from it.
  description.uri = PluginURI(vendor.URL, entry.info.ID);
  description.info = entry.info;
  description.vendor = vendor;
  if (Error err = describe(description, *entry.plugin)) {
    // The partly filled description is dropped. Causes nest from the outside in: the class
    // identifier, then for a failing program "program 2:", then the processor's own error.
    return {{}, Errorf("describe %q: %w", entry.info.ID, err)};
  }
  return {std::move(description), Error()};
}

}  // namespace corvan::lv2
