// The setup checks and the clearing of refused 64-bit blocks.
#include "bridge/audio_setup_checks.h"

#include <algorithm>
#include <cstring>

#include "bridge/guard.h"
#include "errors/format.h"

namespace corvan::bridge {

namespace {

Error setupRefusal(const ProcessSetupRecord& setup) {
  if (setup.SymbolicSampleSize != vst3::kSample32) {
    return Errorf("setup processing: unsupported sample size %d", setup.SymbolicSampleSize);
  }
  if (setup.ProcessMode != vst3::kRealtime && setup.ProcessMode != vst3::kPrefetch &&
      setup.ProcessMode != vst3::kOffline) {
    return Errorf("setup processing: unknown process mode %d", setup.ProcessMode);
  }
  if (setup.MaxSamplesPerBlock <= 0 || setup.MaxSamplesPerBlock > kLargestMaxBlockSize) {
    return Errorf("setup processing: maximum block size %d outside 1..%d", setup.MaxSamplesPerBlock,
                  kLargestMaxBlockSize);
  }
  return Error();
}

}  // namespace

Error checkProcessSetup(const ProcessSetupRecord& setup) {
  Error err = setupRefusal(setup);
  if (err) writeDiagnostic(Sprintf("corvan: %v\n", err));
  return err;
}

void clearRefusedOutputs(const vst3::ProcessData& data,
                         const processingResources& resources) noexcept {
  if (data.symbolicSampleSize != vst3::kSample64 || data.outputs == nullptr) return;
  const process::MultiBusContext* buses = resources.context->Buses.get();
  if (buses == nullptr) return;
  const int32_t samples = std::min(data.numSamples, resources.maxBlockSize);
  if (samples <= 0 || data.numOutputs <= 0) return;
  const size_t paired = std::min(static_cast<size_t>(data.numOutputs), buses->OutputBuses.size());
  for (size_t bus = 0; bus < paired; ++bus) {
    const vst3::AudioBusBuffers& host = data.outputs[bus];
    if (host.channelBuffers64 == nullptr ||
        host.numChannels != buses->OutputBuses[bus].BusInfo.ChannelCount) {
      continue;
    }
    for (int32_t channel = 0; channel < host.numChannels; ++channel) {
      vst3::Sample64* samplesOfChannel = host.channelBuffers64[channel];
      if (samplesOfChannel == nullptr) continue;
      std::memset(samplesOfChannel, 0, static_cast<size_t>(samples) * sizeof(vst3::Sample64));
    }
  }
}

}  // namespace corvan::bridge
