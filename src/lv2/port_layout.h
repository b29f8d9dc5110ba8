// The ports of one LV2 plug-in, derived from its processor: the channels of the main input and
// output buses as audio ports, then one control input per automatable parameter, in plain units.
// The run callback and the generated description both read this one layout, so the indices the
// host connects are the indices the description announces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "errors/error.h"
#include "framework/plugin/plugin.h"

namespace corvan::lv2 {

// What pg:designation an audio port carries within its group.
enum class ChannelRole { none, left, right, center };

struct AudioPort {
  std::string symbol;
  std::string name;
  bool input = true;
  int32_t channel = 0;  // within its bus
  ChannelRole role = ChannelRole::none;
};

struct ScalePoint {
  double value = 0;  // plain
  std::string label;
};

struct ControlPort {
  uint32_t parameterID = 0;
  std::string symbol;
  std::string name;
  double minimum = 0;  // plain values, as the host shows and sends them
  double maximum = 1;
  double defaultValue = 0;
  std::string unit;          // the parameter's own unit text ("ms", "%"), may be empty
  bool enumeration = false;  // a list parameter: integer values, one scale point each
  std::vector<ScalePoint> scalePoints;
};

struct PortLayout {
  std::vector<AudioPort> audio;       // inputs first, then outputs; indices 0..audio.size()-1
  std::vector<ControlPort> controls;  // indices follow the audio ports
  int32_t inputChannels = 0;
  int32_t outputChannels = 0;

  uint32_t PortCount() const { return static_cast<uint32_t>(audio.size() + controls.size()); }
  uint32_t FirstControlIndex() const { return static_cast<uint32_t>(audio.size()); }
};

// The layout of `processor`. Errors: "lv2 ports: no main output bus", "lv2 ports: duplicate
// port symbol %q" (two parameter names that differ only in case or punctuation).
Result<PortLayout> DescribePorts(plugin::Processor& processor);

}  // namespace corvan::lv2
