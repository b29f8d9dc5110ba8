// ProcessSession: the buffers and ProcessData of one process call after another.
#include "tools/tovra/process_session.h"

#include "tools/tovra/plugin_instance.h"

namespace tovra::tool {
namespace {

// Room for whatever a plug-in reports back in one block; the tool reads none of it.
constexpr size_t kOutputParameterCapacity = 64;
constexpr size_t kEventCapacity = 512;
constexpr double kTempo = 120;

}  // namespace

// The bus structures and ProcessData hold raw addresses of this object's own members, set once
// here. They stay valid because the channel vectors are never resized afterwards and the class
// cannot be copied.
ProcessSession::ProcessSession(int32_t inputChannels, int32_t outputChannels, int32_t maxBlock,
                               double sampleRate, size_t maxAutomatedParameters, size_t maxPoints)
    : changes_(maxAutomatedParameters, maxPoints),
      outputChanges_(kOutputParameterCapacity, static_cast<size_t>(maxBlock)),
      inputEvents_(0),
      outputEvents_(kEventCapacity) {
  auto block = static_cast<size_t>(maxBlock);
  inputs_.assign(static_cast<size_t>(inputChannels), std::vector<float>(block, 0.0f));
  outputs_.assign(static_cast<size_t>(outputChannels), std::vector<float>(block, 0.0f));
  // Both pointer lists are filled before a bus takes their data(), since a push_back that
  // reallocates would leave the bus with a stale array.
  for (auto& channel : inputs_) inputPointers_.push_back(channel.data());
  for (auto& channel : outputs_) outputPointers_.push_back(channel.data());
  inputBus_.numChannels = inputChannels;
  inputBus_.channelBuffers32 = inputPointers_.data();
  outputBus_.numChannels = outputChannels;
  outputBus_.channelBuffers32 = outputPointers_.data();

  // An offline render is a transport that plays from the project's start at a steady tempo.
  context_.state = vst3::ProcessContext::kPlaying | vst3::ProcessContext::kTempoValid |
                   vst3::ProcessContext::kProjectTimeMusicValid |
                   vst3::ProcessContext::kContTimeValid | vst3::ProcessContext::kTimeSigValid;
  context_.sampleRate = sampleRate;
  context_.tempo = kTempo;
  context_.timeSigNumerator = 4;
  context_.timeSigDenominator = 4;

  // Offline is only the starting mode; SetProcessMode replaces it in the same structure, which
  // each later call reads.
  data_.processMode = vst3::kOffline;
  data_.symbolicSampleSize = vst3::kSample32;
  data_.numInputs = 1;
  data_.numOutputs = 1;
  data_.inputs = &inputBus_;
  data_.outputs = &outputBus_;
  data_.inputParameterChanges = changes_.interface();
  data_.outputParameterChanges = outputChanges_.interface();
  data_.inputEvents = inputEvents_.interface();
  data_.outputEvents = outputEvents_.interface();
  data_.processContext = &context_;
}

// The caller fills the input buffers and adds parameter changes first. `samples` must not exceed
// the constructor's maxBlock, the length of every channel buffer.
std::string ProcessSession::Process(vst3::IAudioProcessor* processor, int32_t samples) {
  data_.numSamples = samples;
  // The same bus structures serve every call, so flags left from the previous block are reset;
  // zero marks no channel as silent.
  inputBus_.silenceFlags = 0;
  outputBus_.silenceFlags = 0;
  vst3::tresult result = processor->vtbl->process(processor, &data_);
  // Cleared before the result is checked, so a refused block's points cannot reappear in the next
  // one.
  changes_.Clear();
  outputChanges_.Clear();
  outputEvents_.Clear();
  if (result != vst3::kResultOk) return "process: " + ResultName(result);
  // The transport moves only after a successful block, so during a call it holds the position of
  // that block's first sample.
  context_.projectTimeSamples += samples;
  context_.continousTimeSamples += samples;
  // Worked out from the running sample total rather than added up per block, so rounding errors do
  // not pile up. In quarter notes: 48000 samples at 48000 Hz give 48000 * 120 / 60 / 48000 = 2.
  context_.projectTimeMusic =
      static_cast<double>(context_.projectTimeSamples) * kTempo / 60.0 / context_.sampleRate;
  return "";
}

}  // namespace tovra::tool
