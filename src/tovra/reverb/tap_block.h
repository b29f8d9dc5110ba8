// Block versions of the taps: the same arithmetic as tick, diffuse and input over a run of
// samples, bit for bit. Signals are arrays of 64-bit values that hold 32-bit floats (each
// stage's stored result), so the inner loops need no width changes between stages.
//
// A run touches the ring in contiguous pieces: a piece is never longer than the tap's length,
// so every value it reads was written before the piece began, and never crosses the end of
// the buffer. The routines need a line (length >= 1) and never allocate.
//
// Everything here is inline: the engine compiles it once portably and once for AVX2 (see
// reverb_dsp.cpp), so only the engine's source includes this header.
#pragma once

#include <algorithm>

#include "tovra/reverb/lanes.h"
#include "tovra/reverb/rounding.h"
#include "tovra/reverb/tap.h"

// The block routines pass four-double vectors between inline helpers; see lanes.h for why the
// calling-convention warning about them does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tovra::reverb {

// What a comb run hands on besides feeding its loop.
enum class CombOutput {
  accumulateOutputAsFloat,  // sum[i] = f32(sum[i] + output): a 32-bit running sum
  accumulateInput,          // sum[i] += loop input, in 64 bits
  output,                   // out[i] = output
};

// n ticks of `comb` fed with comb.input(x[i]); `target` receives what `use` says.
template <class Unit>
inline void combBlock(combTap& comb, const double* x, double* target, int n,
                      CombOutput use) noexcept;

// Whether an all-pass run stores its 64-bit results or rounds them to 32 bits.
enum class AllpassOutput { full, roundedToFloat };

// out[i] = allpass.diffuse(x[i]) for n samples (rounded per `use`); out may be x.
template <class Unit>
inline void allpassBlock(tap& allpass, const double* x, double* out, int n,
                         AllpassOutput use) noexcept;

// out[i] = delay.tick(x[i]) for n samples; out must not overlap x.
template <class Unit>
inline void delayBlock(tap& delay, const double* x, double* out, int n) noexcept;

// Definitions.

namespace block_detail {

using lanes::load;
using lanes::store;

// Splits n ticks of `t` into pieces and calls piece(read, write, offset, count) for each:
// `read` points at the value the piece's first tick reads (the one written `length` ticks
// before it), `write` at the slot its first tick writes, and neither range of `count`
// samples leaves the buffer. Moves the write position on after each piece.
template <class Piece>
inline void forEachPiece(tap& t, int n, Piece&& piece) noexcept {
  double* buffer = t.line.Samples();
  const int size = t.line.Len();
  const int length = t.length;  // 1 <= length < size, kept by setLength
  for (int done = 0; done < n;) {
    const int write = t.line.WritePos();
    int read = write - length;
    if (read < 0) {
      read += size;
    }
    const int count = std::min({n - done, length, size - write, size - read});
    piece(buffer + read, buffer + write, done, count);
    t.line.AdvanceWrite(count);
    done += count;
  }
}

}  // namespace block_detail

template <class Unit>
inline void combBlock(combTap& comb, const double* x, double* target, int n,
                      CombOutput use) noexcept {
  using namespace block_detail;
  const double feedback = f64(comb.feedback);
  block_detail::forEachPiece(
      comb, n, [&](const double* read, double* write, int offset, int count) {
        const double* in = x + offset;
        double* sum = target + offset;
        // One tick: `previous` is the last output (the value read one tick earlier).
        auto body = [&]<class V>(int i, const V& previous) {
          const V output = load<V>(read + i);
          const V loopInput =
              lanes::roundToFloat<Unit>(feedback * previous + load<V>(in + i));  // input()
          store(write + i, loopInput);
          switch (use) {
            case CombOutput::accumulateOutputAsFloat:
              store(sum + i, lanes::roundToFloat<Unit>(load<V>(sum + i) + output));
              break;
            case CombOutput::accumulateInput:
              store(sum + i, load<V>(sum + i) + loopInput);
              break;
            case CombOutput::output:
              store(sum + i, output);
              break;
          }
        };
        // The first tick's previous output is `last`, which need not be in the buffer (a length
        // change that kept the buffer); later ones are the values this piece reads.
        body(0, f64(comb.last));
        lanes::forEachLane(1, count, [&]<class V>(int i) { body(i, load<V>(read + i - 1)); });
        comb.last = f32(read[count - 1]);
      });
}

template <class Unit>
inline void allpassBlock(tap& allpass, const double* x, double* out, int n,
                         AllpassOutput use) noexcept {
  using namespace block_detail;
  const double g = f64(kAllpassGain);
  block_detail::forEachPiece(
      allpass, n, [&](const double* read, double* write, int offset, int count) {
        const double* in = x + offset;
        double* result = out + offset;
        auto body = [&]<class V>(int i, const V& p) {
          const V gp = lanes::roundToFloat<Unit>(g * p);                // 32-bit product
          const V v = lanes::roundToFloat<Unit>(gp + load<V>(in + i));  // 32-bit sum
          store(write + i, v);
          const V diffused = p - g * v;  // 64-bit, as diffuse returns it
          store(result + i, use == AllpassOutput::roundedToFloat
                                ? lanes::roundToFloat<Unit>(diffused)
                                : diffused);
        };
        body(0, f64(allpass.last));
        lanes::forEachLane(1, count, [&]<class V>(int i) { body(i, load<V>(read + i - 1)); });
        allpass.last = f32(read[count - 1]);
      });
}

template <class Unit>
inline void delayBlock(tap& delay, const double* x, double* out, int n) noexcept {
  using namespace block_detail;
  block_detail::forEachPiece(delay, n,
                             [&](const double* read, double* write, int offset, int count) {
                               const double* in = x + offset;
                               double* result = out + offset;
                               lanes::forEachLane(0, count, [&]<class V>(int i) {
                                 // Loaded before the store: with a buffer of length + 1 the write
                                 // slot of tick i + 1 is the read slot of tick i.
                                 const V delayed = load<V>(read + i);
                                 store(write + i, load<V>(in + i));
                                 store(result + i, delayed);
                               });
                               delay.last = f32(read[count - 1]);
                             });
}

}  // namespace tovra::reverb

#pragma GCC diagnostic pop
