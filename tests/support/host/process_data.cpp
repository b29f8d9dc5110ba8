// ProcessDataBuilder: owned channel buffers and the options a test sets on a process call.
#include "support/host/process_data.h"

namespace corvan::testing {

// Lays out one input and one output bus over buffers the builder owns, then points the process
// data at them. The data holds addresses of the builder's own members, so the builder must stay in
// place and its buffers must keep their size while the data is in use. The setters add optional
// parts and return the builder for chaining.
ProcessDataBuilder::ProcessDataBuilder(int32_t channels, int32_t samples) : channels_(channels) {
  samples_.assign(static_cast<size_t>(2 * channels),
                  std::vector<float>(static_cast<size_t>(samples)));
  // Runs once samples_ has its full size, and the pointer arrays are complete before the buses
  // take their addresses, because growing a vector can move its contents.
  for (int32_t channel = 0; channel < channels; ++channel) {
    inputPointers_.push_back(input(channel).data());
    outputPointers_.push_back(output(channel).data());
  }
  inputBus_.numChannels = channels;
  inputBus_.channelBuffers32 = inputPointers_.data();
  outputBus_.numChannels = channels;
  outputBus_.channelBuffers32 = outputPointers_.data();
  data_.processMode = vst3::kRealtime;
  data_.symbolicSampleSize = vst3::kSample32;
  data_.numSamples = samples;
  data_.numInputs = 1;
  data_.numOutputs = 1;
  data_.inputs = &inputBus_;
  data_.outputs = &outputBus_;
}

ProcessDataBuilder& ProcessDataBuilder::samples64() {
  // With 2 channels this makes 4 buffers: 0 and 1 for input, 2 and 3 for output. Float samples
  // already written are not carried over.
  samples64_.assign(samples_.size(), std::vector<double>(static_cast<size_t>(data_.numSamples)));
  // Clearing keeps a second call from leaving pointers to the replaced buffers in front.
  inputPointers64_.clear();
  outputPointers64_.clear();
  for (int32_t channel = 0; channel < channels_; ++channel) {
    inputPointers64_.push_back(samples64_[static_cast<size_t>(channel)].data());
    outputPointers64_.push_back(output64(channel).data());
  }
  inputBus_.channelBuffers64 = inputPointers64_.data();
  outputBus_.channelBuffers64 = outputPointers64_.data();
  data_.symbolicSampleSize = vst3::kSample64;
  return *this;
}

ProcessDataBuilder& ProcessDataBuilder::inputChanges(vst3::IParameterChanges* changes) {
  data_.inputParameterChanges = changes;
  return *this;
}

ProcessDataBuilder& ProcessDataBuilder::outputChanges(vst3::IParameterChanges* changes) {
  data_.outputParameterChanges = changes;
  return *this;
}

ProcessDataBuilder& ProcessDataBuilder::inputEvents(vst3::IEventList* events) {
  data_.inputEvents = events;
  return *this;
}

ProcessDataBuilder& ProcessDataBuilder::outputEvents(vst3::IEventList* events) {
  data_.outputEvents = events;
  return *this;
}

ProcessDataBuilder& ProcessDataBuilder::transport(const vst3::ProcessContext& context) {
  // Copied, so the caller's context may go away; a later call overwrites the same copy.
  context_ = context;
  data_.processContext = &context_;
  return *this;
}

}  // namespace corvan::testing
