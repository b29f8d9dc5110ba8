// PluginInstance: creating, initializing and driving one plug-in instance.
#include "tools/tovra/plugin_instance.h"

#include <cstring>

namespace tovra::tool {
namespace {

// Writes one to four bytes depending on the size of the code: 0x20AC takes the three-byte branch
// and becomes E2 82 AC. Codes are not checked here; FromUTF16 replaces surrogates first and cannot
// produce more than 0x10FFFF.
void appendUTF8(std::string* out, uint32_t code) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Calls that a host may skip when the plug-in does not implement them.
bool acceptable(vst3::tresult result) {
  return result == vst3::kResultOk || result == vst3::kNotImplemented;
}

}  // namespace

// Reads up to the first zero or `capacity` units, so a full buffer without a terminator is still
// handled.
std::string FromUTF16(const vst3::TChar* text, size_t capacity) {
  std::string out;
  for (size_t index = 0; index < capacity && text[index] != 0; ++index) {
    uint32_t unit = text[index];
    if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < capacity && text[index + 1] >= 0xDC00 &&
        text[index + 1] <= 0xDFFF) {
      // Consumes the low half as well, so the loop continues after the pair. D834 DD1E gives
      // 0x10000 + (0x34 << 10) + 0x11E = 0x1D11E.
      uint32_t low = text[++index];
      appendUTF8(&out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A surrogate without its partner, including a high half cut off by `capacity`, becomes the
      // replacement character.
      appendUTF8(&out, 0xFFFD);
    } else {
      appendUTF8(&out, unit);
    }
  }
  return out;
}

std::string ResultName(vst3::tresult result) {
  switch (result) {
    case vst3::kNoInterface:
      return "no interface";
    case vst3::kResultOk:
      return "ok";
    case vst3::kResultFalse:
      return "refused";
    case vst3::kInvalidArgument:
      return "invalid argument";
    case vst3::kNotImplemented:
      return "not implemented";
    case vst3::kInternalError:
      return "internal error";
    case vst3::kNotInitialized:
      return "not initialized";
    case vst3::kOutOfMemory:
      return "out of memory";
    default:
      // An unlisted code keeps its number, so the error line still tells which one it was.
      return "result " + std::to_string(result);
  }
}

// Builds the instance in stages and returns a reason at the first failure, or "". Error paths do
// no cleanup: whatever was obtained stays in the members and the destructor gives it back. Call it
// once per object, because a second call would overwrite references that are still held.
std::string PluginInstance::Create(vst3::IPluginFactory* factory, int32_t classIndex) {
  int32_t count = factory->vtbl->countClasses(factory);
  if (classIndex < 0 || classIndex >= count) {
    return "class " + std::to_string(classIndex) + " does not exist (the bundle has " +
           std::to_string(count) + ")";
  }
  vst3::PClassInfo info{};
  vst3::tresult result = factory->vtbl->getClassInfo(factory, classIndex, &info);
  if (result != vst3::kResultOk) {
    return "getClassInfo(" + std::to_string(classIndex) + "): " + ResultName(result);
  }
  // Stored before the instance exists so that the createInstance error can quote it.
  className_ = Bounded(info.name, sizeof(info.name));
  void* object = nullptr;
  result = factory->vtbl->createInstance(
      factory, info.cid, reinterpret_cast<const char*>(vst3::kIComponentIid.bytes), &object);
  if (result != vst3::kResultOk || object == nullptr) {
    return "createInstance of \"" + className_ + "\": " + ResultName(result);
  }
  component_ = static_cast<vst3::IComponent*>(object);
  result = component_->vtbl->base.initialize(component_, reinterpret_cast<vst3::FUnknown*>(&host_));
  // Leaving here keeps `initialized_` false, so the destructor releases the component without
  // calling terminate.
  if (result != vst3::kResultOk) return "initialize: " + ResultName(result);
  initialized_ = true;

  // Returns null when the component lacks the interface. A non-null result carries its own
  // reference, which the destructor releases separately from the component's.
  auto query = [&](const vst3::Uid& iid) -> void* {
    void* found = nullptr;
    if (component_->vtbl->base.unknown.queryInterface(
            component_, reinterpret_cast<const char*>(iid.bytes), &found) != vst3::kResultOk) {
      return nullptr;
    }
    return found;
  };
  processor_ = static_cast<vst3::IAudioProcessor*>(query(vst3::kIAudioProcessorIid));
  if (processor_ == nullptr) return "the component offers no IAudioProcessor";
  controller_ = static_cast<vst3::IEditController*>(query(vst3::kIEditControllerIid));
  if (controller_ == nullptr) {
    return "the component offers no IEditController (separate controllers are not supported)";
  }
  // May stay null without failing: ReadProgramLists then reports no lists.
  units_ = static_cast<vst3::IUnitInfo*>(query(vst3::kIUnitInfoIid));
  // The tool makes every change itself, so a plug-in that refuses the handler loses nothing.
  controller_->vtbl->setComponentHandler(controller_,
                                         reinterpret_cast<vst3::IComponentHandler*>(&handler_));
  // The plug-in may now hold a pointer into this object, so the destructor has to withdraw it
  // before `handler_` goes away.
  handlerSet_ = true;
  return "";
}

// Also runs after a Create that failed halfway, hence the null checks and flags. Processing stops
// first, while the processor and component are still held; the extra interfaces go next, and the
// component is terminated just before its last reference is released.
PluginInstance::~PluginInstance() {
  StopProcessing();
  if (controller_ != nullptr) {
    if (handlerSet_) controller_->vtbl->setComponentHandler(controller_, nullptr);
    controller_->vtbl->base.unknown.release(controller_);
  }
  if (units_ != nullptr) units_->vtbl->unknown.release(units_);
  if (processor_ != nullptr) processor_->vtbl->unknown.release(processor_);
  if (component_ != nullptr) {
    if (initialized_) component_->vtbl->base.terminate(component_);
    component_->vtbl->base.unknown.release(component_);
  }
}

// Needs a successful Create, since `controller_` is used unchecked. On an error the vector keeps
// the parameters read before the failing index.
std::string PluginInstance::ReadParameters(std::vector<ParameterDescription>* parameters) const {
  parameters->clear();
  int32_t count = controller_->vtbl->getParameterCount(controller_);
  for (int32_t index = 0; index < count; ++index) {
    vst3::ParameterInfo info{};
    vst3::tresult result = controller_->vtbl->getParameterInfo(controller_, index, &info);
    if (result != vst3::kResultOk) {
      return "getParameterInfo(" + std::to_string(index) + "): " + ResultName(result);
    }
    ParameterDescription description;
    description.id = info.id;
    description.title = FromUTF16(info.title, 128);
    description.shortTitle = FromUTF16(info.shortTitle, 128);
    description.units = FromUTF16(info.units, 128);
    description.stepCount = info.stepCount;
    description.defaultNormalized = info.defaultNormalizedValue;
    description.flags = info.flags;
    auto plain = controller_->vtbl->normalizedParamToPlain;
    // The limits are the plug-in's conversions of 0 and 1, so on a scale that runs backwards
    // plainMinimum is the larger one; ParseParameterValue orders them before its range check for
    // continuous parameters.
    description.plainMinimum = plain(controller_, info.id, 0.0);
    description.plainMaximum = plain(controller_, info.id, 1.0);
    description.plainDefault = plain(controller_, info.id, info.defaultNormalizedValue);
    parameters->push_back(std::move(description));
  }
  return "";
}

std::string PluginInstance::ReadProgramLists(std::vector<ProgramList>* lists) const {
  lists->clear();
  // A plug-in without units is a valid case, reported as success with an empty result.
  if (units_ == nullptr) return "";
  int32_t count = units_->vtbl->getProgramListCount(units_);
  for (int32_t index = 0; index < count; ++index) {
    vst3::ProgramListInfo info{};
    vst3::tresult result = units_->vtbl->getProgramListInfo(units_, index, &info);
    if (result != vst3::kResultOk) {
      return "getProgramListInfo(" + std::to_string(index) + "): " + ResultName(result);
    }
    ProgramList list;
    list.id = info.id;
    list.name = FromUTF16(info.name, 128);
    for (int32_t program = 0; program < info.programCount; ++program) {
      vst3::String128 name{};
      result = units_->vtbl->getProgramName(units_, info.id, program, name);
      // A missing name fails the whole call instead of being skipped, so a position in `programs`
      // always equals the plug-in's program index. The unfinished list is not added.
      if (result != vst3::kResultOk) {
        return "getProgramName(" + std::to_string(info.id) + ", " + std::to_string(program) +
               "): " + ResultName(result);
      }
      list.programs.push_back(FromUTF16(name, 128));
    }
    lists->push_back(std::move(list));
  }
  return "";
}

// Gives "" when the plug-in cannot format the value; the whole-text match for stepped parameters
// passes over such empty names.
std::string PluginInstance::ValueText(vst3::ParamID id, double normalized) const {
  vst3::String128 text{};
  if (controller_->vtbl->getParamStringByValue(controller_, id, normalized, text) !=
      vst3::kResultOk) {
    return "";
  }
  return FromUTF16(text, 128);
}

// Takes the plug-in from initialized to processing. The order matters: arrangements, bus
// activation and setup have to be done before setActive, and setProcessing comes after it. Only
// bus 0 in each direction is used. The channel counts are written before the later steps, so they
// can be set even when an error is returned.
std::string PluginInstance::StartProcessing(int32_t processMode, double sampleRate,
                                            int32_t maxBlock, int32_t* inputChannels,
                                            int32_t* outputChannels) {
  vst3::IComponent* c = component_;
  if (c->vtbl->getBusCount(c, vst3::kAudio, vst3::kInput) < 1) {
    return "the plug-in reports no audio input bus";
  }
  if (c->vtbl->getBusCount(c, vst3::kAudio, vst3::kOutput) < 1) {
    return "the plug-in reports no audio output bus";
  }
  vst3::BusInfo input{}, output{};
  vst3::tresult result = c->vtbl->getBusInfo(c, vst3::kAudio, vst3::kInput, 0, &input);
  if (result != vst3::kResultOk) return "getBusInfo(audio input 0): " + ResultName(result);
  result = c->vtbl->getBusInfo(c, vst3::kAudio, vst3::kOutput, 0, &output);
  if (result != vst3::kResultOk) return "getBusInfo(audio output 0): " + ResultName(result);
  if (input.channelCount < 1 || output.channelCount < 1) {
    return "the plug-in's main buses have no channels";
  }
  *inputChannels = input.channelCount;
  *outputChannels = output.channelCount;

  // The layout the plug-in declares is the one the tool asks for, so a refusal is a fault.
  vst3::SpeakerArrangement inputArrangement = 0, outputArrangement = 0;
  result = processor_->vtbl->getBusArrangement(processor_, vst3::kInput, 0, &inputArrangement);
  if (result != vst3::kResultOk) return "getBusArrangement(input 0): " + ResultName(result);
  result = processor_->vtbl->getBusArrangement(processor_, vst3::kOutput, 0, &outputArrangement);
  if (result != vst3::kResultOk) return "getBusArrangement(output 0): " + ResultName(result);
  result =
      processor_->vtbl->setBusArrangements(processor_, &inputArrangement, 1, &outputArrangement, 1);
  if (result != vst3::kResultOk) return "setBusArrangements: " + ResultName(result);
  result = processor_->vtbl->canProcessSampleSize(processor_, vst3::kSample32);
  if (result != vst3::kResultOk) return "canProcessSampleSize(32-bit): " + ResultName(result);

  result = c->vtbl->activateBus(c, vst3::kAudio, vst3::kInput, 0, 1);
  if (result != vst3::kResultOk) return "activateBus(audio input 0): " + ResultName(result);
  result = c->vtbl->activateBus(c, vst3::kAudio, vst3::kOutput, 0, 1);
  if (result != vst3::kResultOk) return "activateBus(audio output 0): " + ResultName(result);

  // `maxBlock` is the upper limit for the blocks processed later, not a fixed size.
  vst3::ProcessSetup setup{processMode, vst3::kSample32, maxBlock, sampleRate};
  result = processor_->vtbl->setupProcessing(processor_, &setup);
  if (result != vst3::kResultOk) {
    // The cast shortens the rate to whole hertz in the message only; the setup keeps the fraction.
    return "setupProcessing(" + std::to_string(static_cast<long long>(sampleRate)) + " Hz, " +
           std::to_string(maxBlock) + " samples): " + ResultName(result);
  }
  result = c->vtbl->setActive(c, 1);
  if (result != vst3::kResultOk) return "setActive(true): " + ResultName(result);
  // Set only once the call has succeeded, so that if setProcessing then fails, StopProcessing
  // still deactivates the component but skips the processing call.
  active_ = true;
  result = processor_->vtbl->setProcessing(processor_, 1);
  // "Not implemented" counts as started here, while setActive above must return ok.
  if (!acceptable(result)) return "setProcessing(true): " + ResultName(result);
  processing_ = true;
  return "";
}

// Undoes StartProcessing in reverse order. The flags make it harmless before a start, after a
// partial one or when repeated, which the destructor relies on because it calls this every time.
void PluginInstance::StopProcessing() {
  if (processing_) processor_->vtbl->setProcessing(processor_, 0);
  processing_ = false;
  if (active_) component_->vtbl->setActive(component_, 0);
  active_ = false;
}

}  // namespace tovra::tool
