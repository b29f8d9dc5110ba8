// Everything the Turtle description says about one class: its URI, its record, the vendor,
// its ports and its factory programs with the control values each one sets.
#pragma once

#include <string>
#include <vector>

#include "errors/error.h"
#include "framework/plugin/plugin.h"
#include "lv2/class_list.h"
#include "lv2/port_layout.h"

namespace corvan::lv2 {

struct presetDescription {
  std::string uri;
  std::string name;
  std::vector<double> values;  // plain, one per control port of the layout, in port order
};

struct classDescription {
  std::string uri;
  plugin::Info info;
  plugin::FactoryInfo vendor;
  PortLayout ports;
  std::vector<presetDescription> presets;
  bool editor = false;  // the processor offers an editor: the class gets an X11 UI
};

// Asks a fresh processor of the class for its ports, and one more per factory program for the
// values that program sets. Errors: "describe %q: %w" with the class identifier.
Result<classDescription> DescribeClass(const registeredClass& entry,
                                       const plugin::FactoryInfo& vendor);

}  // namespace corvan::lv2
