// Samples between interleaved frames, as sound files hold them, and one buffer per channel, as
// the plug-in takes them; with a vector path for the stereo case that a render spends its time
// in outside the plug-in.
#pragma once

#include <cstddef>

namespace tovra::tool {

// The first `count` channels of `frames` interleaved frames of `channels` samples into
// to[c][at…], 16-bit samples scaled by 2^-15 (exact: every 16-bit value is a float).
void Deinterleave(const short* from, size_t channels, size_t frames, float* const* to, size_t count,
                  size_t at);
void Deinterleave(const float* from, size_t channels, size_t frames, float* const* to, size_t count,
                  size_t at);

// `frames` frames of `channels` buffers into interleaved `to`.
void Interleave(const float* const* from, size_t channels, size_t frames, float* to);

}  // namespace tovra::tool
