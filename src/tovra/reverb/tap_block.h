// Block versions of the taps: the same arithmetic as tick, diffuse and input over a run of
// samples, bit for bit. Signals are arrays of 64-bit values that hold 32-bit floats (each
// stage's stored result), so the inner loops need no width changes between stages.
//
// A run touches the ring in contiguous pieces: a piece is never longer than the tap's length,
// so every value it reads was written before the piece began, and never crosses the end of
// the buffer. The routines need a line (length >= 1) and never allocate.
#pragma once

#include "tovra/reverb/tap.h"

namespace tovra::reverb {

// What a comb run hands on besides feeding its loop.
enum class CombOutput {
  accumulateOutputAsFloat,  // sum[i] = f32(sum[i] + output): a 32-bit running sum
  accumulateInput,          // sum[i] += loop input, in 64 bits
  output,                   // out[i] = output
};

// n ticks of `comb` fed with comb.input(x[i]); `target` receives what `use` says.
void combBlock(combTap& comb, const double* x, double* target, int n, CombOutput use) noexcept;

// Whether an all-pass run stores its 64-bit results or rounds them to 32 bits.
enum class AllpassOutput { full, roundedToFloat };

// out[i] = allpass.diffuse(x[i]) for n samples (rounded per `use`); out may be x.
void allpassBlock(tap& allpass, const double* x, double* out, int n, AllpassOutput use) noexcept;

// out[i] = delay.tick(x[i]) for n samples; out must not overlap x.
void delayBlock(tap& delay, const double* x, double* out, int n) noexcept;

}  // namespace tovra::reverb
