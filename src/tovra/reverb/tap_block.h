// Block versions of the taps: the same arithmetic as tick, diffuse and input over a run of
// samples, bit for bit. Signals between stages are arrays of the 32-bit values each stage
// stores, and a stage converts to 64 bits only the operands of its 64-bit operations: on these
// processors a conversion costs more than the arithmetic around it. A signal that several
// stages take in 64 bits comes as a second, widened array.
//
// A run touches the ring in contiguous pieces: a piece is never longer than the tap's length,
// so every value it reads was written before the piece began, and never crosses the end of
// the buffer. Taps fed the same signal can step together as a bank, in pieces that are pieces
// of each of them: one pass instead of one per tap, and a bank can hand what it reads straight
// to the next stage instead of storing it. The routines need a line (length >= 1) and never
// allocate.
//
// Everything here is inline: the engine compiles it once portably and once for AVX2 (see
// reverb_dsp.cpp), so only the engine's source includes this header.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

#include "tovra/reverb/lanes.h"
#include "tovra/reverb/rounding.h"
#include "tovra/reverb/tap.h"

// The block routines pass four-double vectors between inline helpers; see lanes.h for why the
// calling-convention warning about them does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tovra::reverb {

// n ticks of `comb` fed with comb.input(x[i]), where `xWide` holds the inputs widened to 64
// bits: hands use.operator()<V>(i, loopInput, output) each tick's 32-bit loop input and output.
// `side` runs beside the loop (lanes::forEachLane).
template <class Unit, class Use, class Side = lanes::noSideWork>
inline void combTicks(combTap& comb, const double* xWide, int n, Use&& use,
                      Side&& side = Side{}) noexcept;

// combTicks for a bank of combs all fed with x[i], stepped together in one loop: hands
// use.operator()<V>(i, loopInputs, outputs) the ticks' values, indexed like the bank.
template <class Unit, std::size_t K, class Use, class Side = lanes::noSideWork>
inline void combBankTicks(const std::array<combTap*, K>& combs, const double* xWide, int n,
                          Use&& use, Side&& side = Side{}) noexcept;

// n ticks of an all-pass section fed with x[i]: use.operator()<V>(i, diffused) gets each tick's
// 64-bit result.
template <class Unit, class Use, class Side = lanes::noSideWork>
inline void allpassTicks(tap& allpass, const float* x, int n, Use&& use,
                         Side&& side = Side{}) noexcept;

// How a stage that adds into a running sum treats the sum's old contents: the first stage
// starts the sum from zero (0 + value, the same bits as adding to a cleared array, signed
// zeros included) instead of reading an array cleared before it.
enum class Sum { start, add };

// combTicks with sum[i] = sum[i] + output in 32-bit arithmetic (the network's running sum of
// outputs).
template <class Unit, class Side = lanes::noSideWork>
inline void combAccumulateOutputs(combTap& comb, const double* xWide, float* sum, int n, Sum mode,
                                  Side&& side = Side{}) noexcept;

// n ticks of a bank of combs all fed with x[i] (`xWide`, widened), stepped together in one
// loop: out[i] = the sum of the ticks' loop inputs, formed in 64 bits from zero in the bank's
// order and rounded to float (the JC reverberator collects what enters its combs). The sum stays
// in registers, and the bank makes one pass instead of one per comb. The combs keep their loop
// inputs widened, so each is converted once, where it is rounded, and fed back and summed
// without a conversion.
template <class Unit, std::size_t K>
inline void combBankInputSum(const std::array<wideCombTap*, K>& combs, const double* xWide,
                             float* out, int n) noexcept;

// n ticks of a bank of combs all fed with x[i] (`xWide`, widened), stepped together where their
// outputs are used: calls run(start, end, outputs) for each piece [start, end) of the n samples,
// where outputs.operator()<V>(i) ticks every comb at sample i and returns their outputs, indexed
// like the bank. run must call it once for each sample of the piece, in order.
template <class Unit, std::size_t K, class Run>
inline void combBankPieces(const std::array<combTap*, K>& combs, const double* xWide, int n,
                           Run&& run) noexcept;

// out[i] = f32(allpass.diffuse(x[i])) for n samples; out may be x.
template <class Unit, class Side = lanes::noSideWork>
inline void allpassRounded(tap& allpass, const float* x, float* out, int n,
                           Side&& side = Side{}) noexcept;

// wide[i] = f32(allpass.diffuse(x[i])) widened back to 64 bits: a signal that only stages
// taking it in 64 bits read, so it is never stored as float.
template <class Unit>
inline void allpassRoundedWide(tap& allpass, const float* x, double* wide, int n) noexcept;

// out[i] = allpass.diffuse(x[i]) for n samples, in 64 bits.
template <class Unit, class Side = lanes::noSideWork>
inline void allpassFull(tap& allpass, const float* x, double* out, int n,
                        Side&& side = Side{}) noexcept;

// n ticks of a bank of delays all fed with x[i], stepped together where their outputs are used:
// calls run(start, end, delayed) for each piece [start, end) of the n samples, where
// delayed.operator()<V>(i) ticks every delay at sample i and returns their outputs, indexed like
// the bank. run must call it once for each sample of the piece, in order.
template <std::size_t K, class Run>
inline void delayBankPieces(const std::array<tap*, K>& delays, const float* x, int n,
                            Run&& run) noexcept;

// Definitions.

namespace block_detail {

using lanes::FloatOf;
using lanes::load;
using lanes::loadFloats;
using lanes::store;
using lanes::storeFloats;

// The loops over the taps of a joint step are unrolled (`#pragma GCC unroll`): left as loops, they
// keep the taps' pointers in memory and step through them one by one inside every vector step.

// Splits n ticks of every tap in `taps` into pieces and calls piece(read, write, offset, count)
// for each: `read[k]` points at the value tap k's first tick of the piece reads (the one written
// `length` ticks before it), `write[k]` at the slot that tick writes, and no range of `count`
// samples leaves its buffer. Moves every write position on after each piece. Taps that one loop
// steps together share its pieces, so a piece ends where any of them reaches the end of its
// buffer.
template <class Tap, std::size_t K, class Piece>
inline void forEachJointPiece(const std::array<Tap*, K>& taps, int n, Piece&& piece) noexcept {
  using Sample = decltype(Tap::last);
  std::array<Sample*, K> buffer;
  std::array<int, K> size;
  std::array<int, K> length;
  std::array<int, K> write;
  std::array<int, K> read;
#pragma GCC unroll 8
  for (std::size_t k = 0; k < K; ++k) {
    buffer[k] = taps[k]->line.Samples();
    size[k] = taps[k]->line.Len();
    length[k] = taps[k]->length;  // 1 <= length < size, kept by setLength
    write[k] = taps[k]->line.WritePos();
    read[k] = write[k] >= length[k] ? write[k] - length[k] : write[k] - length[k] + size[k];
  }
  // Both positions of a tap move on together; a piece ends where the first of them reaches the
  // end of the buffer. Plain two-way minima: a call of a few samples spends more on this set-up
  // than on its ticks, and a minimum over a list compiles to a loop.
  for (int done = 0; done < n;) {
    int count = n - done;
    std::array<const Sample*, K> reads;
    std::array<Sample*, K> writes;
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) {
      count = std::min(count, std::min(length[k], size[k] - std::max(write[k], read[k])));
      reads[k] = buffer[k] + read[k];
      writes[k] = buffer[k] + write[k];
    }
    piece(reads, writes, done, count);
    done += count;
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) {
      taps[k]->line.AdvanceWrite(count);
      write[k] = taps[k]->line.WritePos();
      read[k] += count;
      if (read[k] == size[k]) read[k] = 0;
    }
  }
}

// forEachJointPiece for one tap: piece(read, write, offset, count).
template <class Piece>
inline void forEachPiece(tap& t, int n, Piece&& piece) noexcept {
  forEachJointPiece(std::array<tap*, 1>{&t}, n,
                    [&](const std::array<const float*, 1>& read, const std::array<float*, 1>& write,
                        int offset, int count) { piece(read[0], write[0], offset, count); });
}

// Runs body.operator()<V>(i, previous) over every tick of a piece of the taps in `taps`, where
// `previous[k]` is tap k's output one tick earlier: `last` for the piece's first tick (after a
// length change that kept the buffer it need not be in the buffer), the value read one slot
// before after that. The first four ticks run as one vector too, with `last` put into its first
// lane, unless the piece starts at the first slot of a buffer: then the vector steps start at
// the second tick. So a run's vectors usually cover the same four samples as the next stage's,
// which can then take each one straight from the store that wrote it. `side` runs beside the
// loop (lanes::forEachLane).
template <class Unit, class Tap, std::size_t K, class Body, class Side>
inline void forEachJointTick(const std::array<Tap*, K>& taps,
                             const std::array<const decltype(Tap::last)*, K>& read, int count,
                             Body&& body, Side&& side) noexcept {
  using Sample = decltype(Tap::last);
  int first = 1;
  if constexpr (!std::is_same_v<Unit, lanes::Scalar>) {
    bool inside = count >= lanes::kWidth;
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) inside = inside && read[k] != taps[k]->line.Samples();
    if (inside) {
      std::array<lanes::SamplesOf<lanes::Wide, Sample>, K> previous;
#pragma GCC unroll 8
      for (std::size_t k = 0; k < K; ++k) {
        previous[k] = lanes::loadSamples<lanes::Wide>(read[k] - 1);
        previous[k][0] = taps[k]->last;
      }
      body.template operator()<lanes::Wide>(0, previous);
      side();
      first = lanes::kWidth;
    }
  }
  if (first == 1) {
    std::array<Sample, K> previous;
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) previous[k] = taps[k]->last;
    body.template operator()<double>(0, previous);
  }
  lanes::forEachLane<Unit>(
      first, count,
      [&]<class V>(int i) {
        std::array<lanes::SamplesOf<V, Sample>, K> previous;
#pragma GCC unroll 8
        for (std::size_t k = 0; k < K; ++k) previous[k] = lanes::loadSamples<V>(read[k] + i - 1);
        body.template operator()<V>(i, previous);
      },
      side);
}

// forEachJointTick for one tap: body.operator()<V>(i, previous).
template <class Unit, class Body, class Side>
inline void forEachTick(tap& t, const float* read, int count, Body&& body, Side&& side) noexcept {
  forEachJointTick<Unit>(
      std::array<tap*, 1>{&t}, std::array<const float*, 1>{read}, count,
      [&]<class V>(int i, const std::array<FloatOf<V>, 1>& previous) {
        body.template operator()<V>(i, previous[0]);
      },
      side);
}

// Where the taps of a bank stand in one piece (forEachJointPiece): the slot each reads and
// writes on the piece's first tick, and that tick's sample.
template <std::size_t K>
struct bankPiece {
  const std::array<const float*, K>& read;
  const std::array<float*, K>& write;
  int offset;
};

// The pieces of a bank whose ticks a later stage takes one sample at a time: calls
// run(start, end, ticks(piece)) for each piece, then sets each tap's `last`.
template <std::size_t K, class Ticks, class Run>
inline void forEachBankPiece(const std::array<tap*, K>& taps, int n, Ticks&& ticks,
                             Run&& run) noexcept {
  forEachJointPiece(taps, n, [&](const auto& read, const auto& write, int offset, int count) {
    run(offset, offset + count, ticks(bankPiece<K>{read, write, offset}));
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) taps[k]->last = read[k][count - 1];
  });
}

// A comb bank's taps and their loop gains in 64 bits.
template <std::size_t K>
struct combBankParts {
  std::array<tap*, K> taps;
  std::array<double, K> feedback;
};
template <std::size_t K>
inline combBankParts<K> tapsAndFeedbacks(const std::array<combTap*, K>& combs) noexcept {
  combBankParts<K> parts;
#pragma GCC unroll 8
  for (std::size_t k = 0; k < K; ++k) {
    parts.taps[k] = combs[k];
    parts.feedback[k] = f64(combs[k]->feedback);
  }
  return parts;
}

// One tick of a comb over the lanes of V: its output, read from `read` before the store (with a
// buffer of length + 1 the write slots of these lanes are the read slots of the lanes before
// them), and its loop input feedback · previous + x, formed in 64 bits, rounded once and stored
// at `write`.
template <class Unit, class V>
inline void combLanes(double feedback, const FloatOf<V>& previous, const V& x, const float* read,
                      float* write, FloatOf<V>& output, FloatOf<V>& loopInput) noexcept {
  output = loadFloats<V>(read);
  loopInput = lanes::narrow(feedback * lanes::widenFloats<Unit>(previous) + x);
  storeFloats(write, loopInput);
}

}  // namespace block_detail

// n ticks of a bank of combs all fed with x[i]: writes each comb's loop input feedback ·
// previous + x[i] (formed in 64 bits, rounded once) and hands use(i, loopInputs, outputs) each
// tick's values, indexed like the bank.
template <class Unit, std::size_t K, class Use, class Side>
inline void combBankTicks(const std::array<combTap*, K>& combs, const double* xWide, int n,
                          Use&& use, Side&& side) noexcept {
  using namespace block_detail;
  const combBankParts<K> bank = tapsAndFeedbacks(combs);
  forEachJointPiece(bank.taps, n, [&](const auto& read, const auto& write, int offset, int count) {
    const double* in = xWide + offset;
    auto tick = [&]<class V>(int i, const std::array<FloatOf<V>, K>& previous) {
      const V x = load<V>(in + i);
      std::array<FloatOf<V>, K> loopInputs;
      std::array<FloatOf<V>, K> outputs;
#pragma GCC unroll 8
      for (std::size_t k = 0; k < K; ++k) {
        combLanes<Unit, V>(bank.feedback[k], previous[k], x, read[k] + i, write[k] + i, outputs[k],
                           loopInputs[k]);
      }
      use.template operator()<V>(offset + i, loopInputs, outputs);
    };
    forEachJointTick<Unit>(bank.taps, read, count, tick, side);
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) combs[k]->last = read[k][count - 1];
  });
}

// combBankTicks for one comb.
template <class Unit, class Use, class Side>
inline void combTicks(combTap& comb, const double* xWide, int n, Use&& use, Side&& side) noexcept {
  using block_detail::FloatOf;
  combBankTicks<Unit>(
      std::array<combTap*, 1>{&comb}, xWide, n,
      [&]<class V>(int i, const std::array<FloatOf<V>, 1>& loopInput,
                   const std::array<FloatOf<V>, 1>& output) {
        use.template operator()<V>(i, loopInput[0], output[0]);
      },
      side);
}

// n ticks of an all-pass section: use(i, diffused) gets each tick's 64-bit result.
template <class Unit, class Use, class Side>
inline void allpassTicks(tap& allpass, const float* x, int n, Use&& use, Side&& side) noexcept {
  using namespace block_detail;
  const float g = kAllpassGain;
  const double wideGain = f64(kAllpassGain);
  forEachPiece(allpass, n, [&](const float* read, float* write, int offset, int count) {
    const float* in = x + offset;
    forEachTick<Unit>(
        allpass, read, count,
        [&]<class V>(int i, const FloatOf<V>& p) {
          const FloatOf<V> v =
              g * p + loadFloats<V>(in + i);  // 32-bit arithmetic, as diffuse has it
          storeFloats(write + i, v);
          use.template operator()<V>(
              offset + i, lanes::widenFloats<Unit>(p) - wideGain * lanes::widenFloats<Unit>(v));
        },
        side);
    allpass.last = read[count - 1];
  });
}

template <class Unit, class Side>
inline void combAccumulateOutputs(combTap& comb, const double* xWide, float* sum, int n, Sum mode,
                                  Side&& side) noexcept {
  using namespace block_detail;
  combTicks<Unit>(
      comb, xWide, n,
      [&]<class V>(int i, const FloatOf<V>&, const FloatOf<V>& output) {
        const FloatOf<V> before = mode == Sum::start ? FloatOf<V>{} : loadFloats<V>(sum + i);
        storeFloats(sum + i, before + output);
      },
      side);
}

template <class Unit, std::size_t K>
inline void combBankInputSum(const std::array<wideCombTap*, K>& combs, const double* xWide,
                             float* out, int n) noexcept {
  using namespace block_detail;
  std::array<double, K> feedback;
#pragma GCC unroll 8
  for (std::size_t k = 0; k < K; ++k) feedback[k] = f64(combs[k]->feedback);
  forEachJointPiece(combs, n, [&](const auto& read, const auto& write, int offset, int count) {
    const double* in = xWide + offset;
    auto tick = [&]<class V>(int i, const std::array<V, K>& previous) {
      const V x = load<V>(in + i);
      V total{};  // 0 + the first loop input: the per-sample step's sum, signed zeros included
#pragma GCC unroll 8
      for (std::size_t k = 0; k < K; ++k) {
        // feedback · previous + x, formed in 64 bits and rounded once to float.
        const V loopInput = lanes::roundToFloat<Unit>(feedback[k] * previous[k] + x);
        store(write[k] + i, loopInput);
        total = total + loopInput;
      }
      storeFloats(out + offset + i, lanes::narrow(total));
    };
    forEachJointTick<Unit>(combs, read, count, tick, lanes::noSideWork{});
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) combs[k]->last = read[k][count - 1];
  });
}

// The ticks of one piece of a comb bank, for combBankPieces.
template <class Unit, std::size_t K>
struct combOutputTicks {
  const std::array<combTap*, K>& combs;
  const std::array<double, K>& feedback;
  const double* xWide;
  block_detail::bankPiece<K> piece;

  template <class V>
  std::array<lanes::FloatOf<V>, K> operator()(int i) const noexcept {
    using lanes::FloatOf;
    const int tick = i - piece.offset;
    const V x = lanes::load<V>(xWide + i);
    std::array<FloatOf<V>, K> outputs;
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) {
      FloatOf<V> loopInput;
      block_detail::combLanes<Unit, V>(feedback[k], previous<V>(k, tick), x, piece.read[k] + tick,
                                       piece.write[k] + tick, outputs[k], loopInput);
    }
    return outputs;
  }

  // Comb k's output one tick before `tick`: `last` before the piece's first tick (after a
  // length change that kept the buffer it need not be in the buffer), then the slot before.
  template <class V>
  lanes::FloatOf<V> previous(std::size_t k, int tick) const noexcept {
    if (tick > 0) [[likely]] {
      return lanes::loadFloats<V>(piece.read[k] + tick - 1);
    }
    if constexpr (std::is_same_v<V, double>) {
      return combs[k]->last;
    } else {
      // The first lanes' outputs moved up one lane, `last` in the first: the slot before the
      // piece may lie outside the buffer.
      const lanes::WideFloat outputs = lanes::loadFloats<V>(piece.read[k]);
      lanes::WideFloat moved = __builtin_shufflevector(outputs, outputs, 0, 0, 1, 2);
      moved[0] = combs[k]->last;
      return moved;
    }
  }
};

template <class Unit, std::size_t K, class Run>
inline void combBankPieces(const std::array<combTap*, K>& combs, const double* xWide, int n,
                           Run&& run) noexcept {
  const block_detail::combBankParts<K> bank = block_detail::tapsAndFeedbacks(combs);
  block_detail::forEachBankPiece(
      bank.taps, n,
      [&](const block_detail::bankPiece<K>& piece) {
        return combOutputTicks<Unit, K>{combs, bank.feedback, xWide, piece};
      },
      run);
}

template <class Unit, class Side>
inline void allpassRounded(tap& allpass, const float* x, float* out, int n, Side&& side) noexcept {
  using namespace block_detail;
  allpassTicks<Unit>(
      allpass, x, n,
      [&]<class V>(int i, const V& diffused) { storeFloats(out + i, lanes::narrow(diffused)); },
      side);
}

template <class Unit>
inline void allpassRoundedWide(tap& allpass, const float* x, double* wide, int n) noexcept {
  allpassTicks<Unit>(allpass, x, n, [&]<class V>(int i, const V& diffused) {
    lanes::store(wide + i, lanes::roundToFloat<Unit>(diffused));
  });
}

template <class Unit, class Side>
inline void allpassFull(tap& allpass, const float* x, double* out, int n, Side&& side) noexcept {
  using namespace block_detail;
  allpassTicks<Unit>(
      allpass, x, n, [&]<class V>(int i, const V& diffused) { store(out + i, diffused); }, side);
}

// The ticks of one piece of a delay bank, for delayBankPieces.
template <std::size_t K>
struct delayedTicks {
  const float* x;
  block_detail::bankPiece<K> piece;

  template <class V>
  std::array<lanes::FloatOf<V>, K> operator()(int i) const noexcept {
    const int tick = i - piece.offset;
    std::array<lanes::FloatOf<V>, K> delayed;
    // Loaded before the stores: with a buffer of length + 1 the write slot of tick i + 1 is the
    // read slot of tick i.
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) delayed[k] = lanes::loadFloats<V>(piece.read[k] + tick);
    const lanes::FloatOf<V> in = lanes::loadFloats<V>(x + i);
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) lanes::storeFloats(piece.write[k] + tick, in);
    return delayed;
  }
};

template <std::size_t K, class Run>
inline void delayBankPieces(const std::array<tap*, K>& delays, const float* x, int n,
                            Run&& run) noexcept {
  block_detail::forEachBankPiece(
      delays, n,
      [&](const block_detail::bankPiece<K>& piece) {
        return delayedTicks<K>{x, piece};
      },
      run);
}

}  // namespace tovra::reverb

#pragma GCC diagnostic pop
