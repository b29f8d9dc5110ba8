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
  // Switches the buses to 64-bit buffers of the same shape (zero-filled) and the data to
  // kSample64, as a host processing doubles hands them over.
  ProcessDataBuilder& samples64();

  vst3::ProcessData& data() { return data_; }
  std::vector<float>& input(int32_t channel) { return samples_[static_cast<size_t>(channel)]; }
  std::vector<float>& output(int32_t channel) {
    return samples_[static_cast<size_t>(channels_ + channel)];
  }
  std::vector<double>& output64(int32_t channel) {
    return samples64_[static_cast<size_t>(channels_ + channel)];
  }

 private:
  int32_t channels_;
  std::vector<std::vector<float>> samples_;  // inputs first, then outputs
  std::vector<float*> inputPointers_;
  std::vector<float*> outputPointers_;
  std::vector<std::vector<double>> samples64_;  // after samples64(): inputs, then outputs
  std::vector<double*> inputPointers64_;
  std::vector<double*> outputPointers64_;
  vst3::AudioBusBuffers inputBus_{};
  vst3::AudioBusBuffers outputBus_{};
  vst3::ProcessContext context_{};
  vst3::ProcessData data_{};
};

}  // namespace corvan::testing
