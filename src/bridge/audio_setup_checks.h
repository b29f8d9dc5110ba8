// What a processing setup must satisfy before any work is done: the setups this audio path can
// honour.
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

}  // namespace corvan::bridge
