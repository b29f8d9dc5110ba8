// Deriving an instance's audio and control ports from its processor.
#include "lv2/port_layout.h"

#include <set>

#include "errors/format.h"
#include "framework/bus/configuration.h"
#include "framework/param/registry.h"
#include "lv2/plugin_uri.h"

namespace corvan::lv2 {
namespace {

// The first audio bus of one direction: the main bus the host's ports stand for.
const bus::Info* mainBus(const bus::Configuration* config, bus::Direction direction) {
  if (config == nullptr) return nullptr;
  for (const bus::Info& info : config->AudioBuses()) {
    if (info.Direction == direction) return &info;
  }
  return nullptr;
}

ChannelRole roleOf(int32_t channel, int32_t count) {
  // Only mono and stereo get roles; with three or more channels each port has none and is named by
  // number.
  if (count == 1) return ChannelRole::center;
  if (count == 2) return channel == 0 ? ChannelRole::left : ChannelRole::right;
  return ChannelRole::none;
}

void addAudioPorts(PortLayout& layout, const bus::Info* info, bool input) {
  // A plug-in without an input bus is allowed: it gets no input ports and inputChannels stays 0.
  if (info == nullptr) return;
  const char* prefix = input ? "in" : "out";
  const char* title = input ? "In" : "Out";
  for (int32_t channel = 0; channel < info->ChannelCount; ++channel) {
    AudioPort port;
    port.input = input;
    port.channel = channel;
    port.role = roleOf(channel, info->ChannelCount);
    switch (port.role) {
      case ChannelRole::left:
        port.symbol = Sprintf("%s_left", prefix);
        port.name = Sprintf("%s Left", title);
        break;
      case ChannelRole::right:
        port.symbol = Sprintf("%s_right", prefix);
        port.name = Sprintf("%s Right", title);
        break;
      // Mono lands here too: its role is center, yet its symbol is in_1 or out_1.
      default:
        port.symbol = Sprintf("%s_%d", prefix, channel + 1);
        port.name = Sprintf("%s %d", title, channel + 1);
        break;
    }
    layout.audio.push_back(std::move(port));
  }
  (input ? layout.inputChannels : layout.outputChannels) = info->ChannelCount;
}

// Automatable, writable and not the program selector (programs are presets in LV2).
bool isControlPort(const param::Parameter& parameter) {
  return (parameter.Flags & param::CanAutomate) != 0 &&
         (parameter.Flags & (param::IsReadOnly | param::IsProgramChange)) == 0;
}

ControlPort controlPort(const param::Parameter& parameter) {
  ControlPort port;
  port.parameterID = parameter.ID;
  port.symbol = PortSymbol(parameter.Name);
  port.name = parameter.Name;
  // The ends of the normalized range, 0 and 1, give the plain limits.
  port.minimum = parameter.Denormalize(0);
  port.maximum = parameter.Denormalize(1);
  port.defaultValue = parameter.Denormalize(parameter.DefaultValue);
  port.unit = parameter.Unit;
  // The StepCount test also keeps the division below from dividing by zero.
  port.enumeration = (parameter.Flags & param::IsList) != 0 && parameter.StepCount > 0;
  if (port.enumeration) {
    // StepCount counts the intervals, so the last step is included: 3 gives four points, at 0,
    // 1/3, 2/3 and 1.
    for (int32_t step = 0; step <= parameter.StepCount; ++step) {
      const double normalized = static_cast<double>(step) / parameter.StepCount;
      port.scalePoints.push_back(
          {parameter.Denormalize(normalized), parameter.FormatValue(normalized)});
    }
  }
  return port;
}

}  // namespace

Result<PortLayout> DescribePorts(plugin::Processor& processor) {
  PortLayout layout;
  // Held to the end of the function, because mainBus hands back a plain pointer that does not keep
  // the configuration alive.
  const std::shared_ptr<bus::Configuration> buses = processor.GetBuses();
  const bus::Info* output = mainBus(buses.get(), bus::DirectionOutput);
  if (output == nullptr) return {{}, Errorf("lv2 ports: no main output bus")};
  // Inputs go in before outputs and controls after both; this order fixes the port indices the
  // host connects.
  addAudioPorts(layout, mainBus(buses.get(), bus::DirectionInput), true);
  addAudioPorts(layout, output, false);

  std::set<std::string> symbols;
  // Audio symbols are entered first so that a parameter cannot take one: beside a stereo input, a
  // parameter named "In Left" would become in_left and be refused.
  for (const AudioPort& port : layout.audio) symbols.insert(port.symbol);
  if (const std::shared_ptr<param::Registry> parameters = processor.GetParameters()) {
    for (const std::shared_ptr<param::Parameter>& parameter : parameters->All()) {
      if (!isControlPort(*parameter)) continue;
      ControlPort port = controlPort(*parameter);
      // insert reports false for a symbol already in the set, as when "Dry/Wet" and "Dry Wet" both
      // give dry_wet.
      if (!symbols.insert(port.symbol).second) {
        return {{}, Errorf("lv2 ports: duplicate port symbol %q", port.symbol)};
      }
      layout.controls.push_back(std::move(port));
    }
  }
  return {std::move(layout), Error()};
}

}  // namespace corvan::lv2
