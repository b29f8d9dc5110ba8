// What the three reverberators share: the dry share every one of them adds to both outputs,
// and the block length of the block engine.
#pragma once

namespace tovra::reverb {

// The longest run the block engine hands a reverberator; its work arrays have this length.
inline constexpr int kBlockLength = 256;
// Calls of fewer frames (less than one vector) run the per-sample step instead of the block
// engine.
inline constexpr int kShortestBlockRun = 4;

// The dry share every reverberator adds to both of its outputs: (1 - mix) · x, formed in 64
// bits (the difference included) and rounded once.
float innerDry(float x, float mix) noexcept;

}  // namespace tovra::reverb
