// What a processing setup and a process call must agree on before any work is done: the setups
// this audio path can honour, and what a refused process call still owes the host.
#pragma once

#include <cstdint>

#include "bridge/audio_path.h"
#include "errors/error.h"
#include "vst3/audio_processor.h"

namespace corvan::bridge {

// The largest maximum block size a setup may ask for (about 22 s at 48 kHz). The context's
// scratch buffers grow with it, so a host passing an absurd size would otherwise make the
// plug-in claim gigabytes.
inline constexpr int32_t kLargestMaxBlockSize = 1 << 20;

// [main thread] None for a setup the audio path can honour: 32-bit samples (the only size
// canProcessSampleSize accepts), a known process mode and a maximum block size in
// [1, kLargestMaxBlockSize]. Otherwise the reason, which is also written as one diagnostic
// line, since the host sees only kResultFalse.
Error checkProcessSetup(const ProcessSetupRecord& setup);

// [audio thread] For a process call refused for its sample size: zeroes the 64-bit output
// channels the host handed over, so that the host never plays back whatever its buffers held.
// Host buses are paired with the layout's output buses as for 32-bit blocks, and only a bus
// with the layout's channel count is touched, at most the setup's maximum block size of
// samples per channel. Buffers of any other unsupported size are left alone: their sample
// width is unknown. Allocates nothing.
void clearRefusedOutputs(const vst3::ProcessData& data,
                         const processingResources& resources) noexcept;

}  // namespace corvan::bridge
