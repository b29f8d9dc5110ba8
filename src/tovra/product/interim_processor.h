// The processor behind both classes until the reverb processor replaces it: the stereo
// effect layout, no parameters, and silent outputs.
#pragma once

#include "framework/bus/configuration.h"
#include "framework/plugin/plugin.h"
#include "framework/process/base_processor.h"
#include "framework/process/context.h"

namespace tovra::product {

class interimProcessor final : public corvan::plugin::Processor {
 public:
  std::shared_ptr<corvan::bus::Configuration> GetBuses() override { return base_.GetBuses(); }
  int32_t GetLatencySamples() override { return base_.GetLatencySamples(); }
  std::shared_ptr<corvan::param::Registry> GetParameters() override {
    return base_.GetParameters();
  }
  int32_t GetTailSamples() override { return base_.GetTailSamples(); }
  corvan::Error Initialize(double sampleRate, int32_t maxBlockSize) override {
    return base_.Initialize(sampleRate, maxBlockSize);
  }
  void ProcessAudio(corvan::process::Context& context) override { context.Clear(); }
  corvan::Error SetActive(bool active) override { return base_.SetActive(active); }

 private:
  corvan::process::BaseProcessor base_{corvan::bus::EffectStereo()};  // no parameters
};

}  // namespace tovra::product
