// The base processor's lifecycle.
#include "framework/process/base_processor.h"

namespace corvan::process {

BaseProcessor::BaseProcessor() : BaseProcessor(bus::Stereo()) {}

BaseProcessor::BaseProcessor(bus::Configuration layout)
    : params(param::NewRegistry()),
      buses(std::make_shared<bus::Configuration>(std::move(layout))) {}

std::unique_ptr<BaseProcessor> NewBaseProcessor(std::optional<bus::Configuration> buses) {
  if (!buses) return std::make_unique<BaseProcessor>();
  return std::make_unique<BaseProcessor>(std::move(*buses));
}

Error BaseProcessor::Initialize(double rate, int32_t maxBlockSize) {
  // The rate is stored before the hook runs, so a hook that calls SampleRate() sees the new value,
  // and it stays stored even if the hook returns an error.
  sampleRate.store(rate);
  if (onInitialize) return onInitialize(rate, maxBlockSize);
  return {};
}

Error BaseProcessor::SetActive(bool active) {
  // The reset hook returns nothing, so it cannot stop the deactivation; activation skips it.
  if (!active && onReset) onReset();
  if (onSetActive) return onSetActive(active);
  return {};
}

}  // namespace corvan::process
