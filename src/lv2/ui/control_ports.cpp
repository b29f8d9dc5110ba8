// Pairing the processor's parameters with the control ports the description announces.
#include "lv2/ui/control_ports.h"

#include "framework/param/registry.h"
#include "lv2/port_layout.h"

namespace corvan::lv2::ui {

Result<std::vector<controlPort>> controlPorts(plugin::Processor& processor) {
  auto [layout, err] = DescribePorts(processor);
  if (err) return {{}, err};
  const std::shared_ptr<param::Registry> registry = processor.GetParameters();
  // A processor without a registry gives an empty list, which is not an error.
  const std::vector<std::shared_ptr<param::Parameter>> parameters =
      registry ? registry->All() : std::vector<std::shared_ptr<param::Parameter>>{};
  std::vector<controlPort> ports;
  uint32_t index = layout.FirstControlIndex();
  // The index advances for every control, matched or not, so a control without a parameter leaves
  // a gap and does not shift its successors: from first index 4, three controls with the second
  // unmatched give ports 4 and 6.
  for (const ControlPort& control : layout.controls) {
    for (const auto& parameter : parameters) {
      if (parameter->ID == control.parameterID) ports.push_back({index, parameter});
    }
    ++index;
  }
  return {std::move(ports), {}};
}

}  // namespace corvan::lv2::ui
