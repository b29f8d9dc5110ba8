// Builds a host ProcessData with owned channel buffers, for process calls in tests.
#pragma once

#include <cstdint>
#include <vector>

#include "vst3/audio_processor.h"

namespace corvan::testing {

class ProcessDataBuilder {
 public:
  // One input and one output bus of `channels` channels each, `samples` long.
  ProcessDataBuilder(int32_t channels, int32_t samples);

  // Optional host objects and transport; all pointers stay owned by the caller.
  ProcessDataBuilder& inputChanges(vst3::IParameterChanges* changes);
  ProcessDataBuilder& outputChanges(vst3::IParameterChanges* changes);
  ProcessDataBuilder& inputEvents(vst3::IEventList* events);
  ProcessDataBuilder& outputEvents(vst3::IEventList* events);
  ProcessDataBuilder& transport(const vst3::ProcessContext& context);

  vst3::ProcessData& data() { return data_; }
  std::vector<float>& input(int32_t channel) { return samples_[static_cast<size_t>(channel)]; }
  std::vector<float>& output(int32_t channel) {
    return samples_[static_cast<size_t>(channels_ + channel)];
  }

 private:
  int32_t channels_;
  std::vector<std::vector<float>> samples_;  // inputs first, then outputs
  std::vector<float*> inputPointers_;
  std::vector<float*> outputPointers_;
  vst3::AudioBusBuffers inputBus_{};
  vst3::AudioBusBuffers outputBus_{};
  vst3::ProcessContext context_{};
  vst3::ProcessData data_{};
};

}  // namespace corvan::testing
