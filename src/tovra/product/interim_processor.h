// The processor behind both classes until the reverb processor replaces it: the stereo
// effect layout, no parameters, silence out.
#pragma once

#include "framework/plugin/plugin.h"

namespace tovra::product {

class interimProcessor final : public corvan::plugin::Processor {
 public:
  corvan::bus::Configuration* GetBuses() override { return nullptr; }
  int32_t GetLatencySamples() override { return 0; }
  corvan::param::Registry* GetParameters() override { return nullptr; }
  int32_t GetTailSamples() override { return 0; }
  corvan::Error Initialize(double, int32_t) override { return corvan::Error(); }
  void ProcessAudio(corvan::process::Context&) override {}
  corvan::Error SetActive(bool) override { return corvan::Error(); }
};

}  // namespace tovra::product
