// Block routines of the taps. Each mirrors its per-sample definition in tap.cpp operation for
// operation; see tap_block.h for the run rules that make the loops independent.
#include "tovra/reverb/tap_block.h"

#include <algorithm>

#include "tovra/reverb/lanes.h"
#include "tovra/reverb/rounding.h"

namespace tovra::reverb {

namespace {

using lanes::load;
using lanes::roundToFloat;
using lanes::store;

// Splits n ticks of `t` into pieces and calls piece(read, write, offset, count) for each:
// `read` points at the value the piece's first tick reads (the one written `length` ticks
// before it), `write` at the slot its first tick writes, and neither range of `count`
// samples leaves the buffer. Moves the write position on after each piece.
template <class Piece>
void forEachPiece(tap& t, int n, Piece&& piece) noexcept {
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

}  // namespace

void combBlock(combTap& comb, const double* x, double* target, int n, CombOutput use) noexcept {
  const double feedback = f64(comb.feedback);
  forEachPiece(comb, n, [&](const double* read, double* write, int offset, int count) {
    const double* in = x + offset;
    double* sum = target + offset;
    // One tick: `previous` is the last output (the value read one tick earlier).
    auto body = [&]<class V>(int i, V previous) {
      const V output = load<V>(read + i);
      const V loopInput = roundToFloat(feedback * previous + load<V>(in + i));  // input()
      store(write + i, loopInput);
      switch (use) {
        case CombOutput::accumulateOutputAsFloat:
          store(sum + i, roundToFloat(load<V>(sum + i) + output));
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

void allpassBlock(tap& allpass, const double* x, double* out, int n, AllpassOutput use) noexcept {
  const double g = f64(kAllpassGain);
  forEachPiece(allpass, n, [&](const double* read, double* write, int offset, int count) {
    const double* in = x + offset;
    double* result = out + offset;
    auto body = [&]<class V>(int i, V p) {
      const V gp = roundToFloat(g * p);                // 32-bit product
      const V v = roundToFloat(gp + load<V>(in + i));  // 32-bit sum
      store(write + i, v);
      const V diffused = p - g * v;  // 64-bit, as diffuse returns it
      store(result + i, use == AllpassOutput::roundedToFloat ? roundToFloat(diffused) : diffused);
    };
    body(0, f64(allpass.last));
    lanes::forEachLane(1, count, [&]<class V>(int i) { body(i, load<V>(read + i - 1)); });
    allpass.last = f32(read[count - 1]);
  });
}

void delayBlock(tap& delay, const double* x, double* out, int n) noexcept {
  forEachPiece(delay, n, [&](const double* read, double* write, int offset, int count) {
    const double* in = x + offset;
    double* result = out + offset;
    lanes::forEachLane(0, count, [&]<class V>(int i) {
      // Loaded before the store: with a buffer of length + 1 the write slot of tick i + 1 is
      // the read slot of tick i.
      const V delayed = load<V>(read + i);
      store(write + i, load<V>(in + i));
      store(result + i, delayed);
    });
    delay.last = f32(read[count - 1]);
  });
}

}  // namespace tovra::reverb
