// One plug-in instance as a host drives it: created from a factory class, initialized with the
// tool's host context, and reached through IComponent, IAudioProcessor, IEditController and
// (when offered) IUnitInfo, all asked for with queryInterface. Every step that the plug-in
// refuses becomes a one-line reason naming the call.
#pragma once

#include <string>
#include <vector>

#include "tools/tovra/bundle.h"
#include "tools/tovra/host_objects.h"
#include "vst3/audio_processor.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/unit_info.h"

namespace tovra::tool {

// A parameter as the controller describes it, with its plain range read back through the
// controller's own conversions.
struct ParameterDescription {
  vst3::ParamID id = 0;
  std::string title;
  std::string shortTitle;
  std::string units;
  int32_t stepCount = 0;
  double defaultNormalized = 0;
  int32_t flags = 0;
  double plainMinimum = 0;
  double plainMaximum = 0;
  double plainDefault = 0;
};

struct ProgramList {
  vst3::ProgramListID id = 0;
  std::string name;
  std::vector<std::string> programs;
};

class PluginInstance {
 public:
  PluginInstance() = default;
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;
  ~PluginInstance();

  // Creates class `classIndex` of the factory and initializes it. Empty on success.
  std::string Create(vst3::IPluginFactory* factory, int32_t classIndex);

  vst3::IComponent* component() const { return component_; }
  vst3::IAudioProcessor* processor() const { return processor_; }
  vst3::IEditController* controller() const { return controller_; }
  vst3::IUnitInfo* units() const { return units_; }
  const std::string& className() const { return className_; }

  // The controller's parameters in its order; a refused getParameterInfo is an error.
  std::string ReadParameters(std::vector<ParameterDescription>* parameters) const;
  // The program lists of IUnitInfo; none when the plug-in offers no IUnitInfo.
  std::string ReadProgramLists(std::vector<ProgramList>* lists) const;
  // The controller's text for a normalized value, or "" when it refuses.
  std::string ValueText(vst3::ParamID id, double normalized) const;

  // Stereo (or whatever the main buses carry) set-up for processing: bus arrangements, bus
  // activation, setupProcessing, setActive(true) and setProcessing(true).
  std::string StartProcessing(int32_t processMode, double sampleRate, int32_t maxBlock,
                              int32_t* inputChannels, int32_t* outputChannels);
  // setProcessing(false) and setActive(false); safe to call when not started.
  void StopProcessing();

 private:
  HostApplication host_;
  ComponentHandler handler_;
  vst3::IComponent* component_ = nullptr;
  vst3::IAudioProcessor* processor_ = nullptr;
  vst3::IEditController* controller_ = nullptr;
  vst3::IUnitInfo* units_ = nullptr;
  std::string className_;
  bool initialized_ = false;
  bool handlerSet_ = false;
  bool active_ = false;
  bool processing_ = false;
};

// UTF-16 host strings to UTF-8 and back; unpaired surrogates become U+FFFD.
std::string FromUTF16(const vst3::TChar* text, size_t capacity);
// A short, printable rendering of a result code for error lines.
std::string ResultName(vst3::tresult result);

}  // namespace tovra::tool
