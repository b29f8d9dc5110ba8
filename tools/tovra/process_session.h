// The audio side of a host: channel buffers for the main input and output buses, the block's
// parameter changes, event lists and transport, and the ProcessData that carries them into
// IAudioProcessor::process. Everything is allocated once in Prepare; Process itself allocates
// nothing, so the bench measures the plug-in and not the host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/tovra/host_objects.h"
#include "vst3/audio_processor.h"

namespace tovra::tool {

class ProcessSession {
 public:
  // `maxPoints` bounds the automation points of one parameter within one block.
  ProcessSession(int32_t inputChannels, int32_t outputChannels, int32_t maxBlock, double sampleRate,
                 size_t maxAutomatedParameters, size_t maxPoints);
  ProcessSession(const ProcessSession&) = delete;
  ProcessSession& operator=(const ProcessSession&) = delete;

  float* input(int32_t channel) { return inputs_[static_cast<size_t>(channel)].data(); }
  // Every input channel's buffer, in channel order.
  float* const* inputs() { return inputPointers_.data(); }
  const float* output(int32_t channel) const {
    return outputs_[static_cast<size_t>(channel)].data();
  }
  const float* const* outputs() const { return outputPointers_.data(); }
  int32_t inputChannels() const { return static_cast<int32_t>(inputs_.size()); }
  int32_t outputChannels() const { return static_cast<int32_t>(outputs_.size()); }
  ParameterChanges& changes() { return changes_; }
  void SetProcessMode(int32_t mode) { data_.processMode = mode; }

  // One process call over the first `samples` samples of every buffer, with the changes added
  // since the last call; the changes are cleared afterwards and the transport moves on.
  // Empty on success; otherwise the one-line reason.
  std::string Process(vst3::IAudioProcessor* processor, int32_t samples);

 private:
  std::vector<std::vector<float>> inputs_;
  std::vector<std::vector<float>> outputs_;
  std::vector<float*> inputPointers_;
  std::vector<float*> outputPointers_;
  vst3::AudioBusBuffers inputBus_{};
  vst3::AudioBusBuffers outputBus_{};
  ParameterChanges changes_;
  ParameterChanges outputChanges_;
  EventList inputEvents_;
  EventList outputEvents_;
  vst3::ProcessContext context_{};
  vst3::ProcessData data_{};
};

}  // namespace tovra::tool
