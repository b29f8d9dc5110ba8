// What the three reverberators share: the dry share, how a wet output is mixed with it, and
// the block length of the block engine with the block forms of those two steps.
#pragma once

namespace tovra::reverb {

// The longest run the block engine hands a reverberator; its work arrays have this length.
inline constexpr int kBlockLength = 256;

// The dry share every reverberator adds to both of its outputs: (1 - mix) · x, formed in 64
// bits (the difference included) and rounded once.
float innerDry(float x, float mix) noexcept;

// dry[i] = innerDry(x[i], mix) for n samples.
void innerDryBlock(const double* x, float mix, double* dry, int n) noexcept;

// out[i] = f32(wet[i] · mix) + dry[i], the sum of two floats in 32-bit arithmetic, for n
// samples: each reverberator's last step. wet may hold 64-bit values.
void mixWetBlock(const double* wet, const double* dry, float mix, double* out, int n) noexcept;

}  // namespace tovra::reverb
