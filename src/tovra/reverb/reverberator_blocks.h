// The block form of the three reverberators and of the steps they share: each stage runs over
// the whole block before the next, bit for bit the same as the per-sample steps.
//
// Everything here is inline: the engine compiles it once portably and once for AVX2 (see
// reverb_dsp.cpp), so only the engine's source includes this header.
#pragma once

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

#include "tovra/reverb/jc_reverb.h"
#include "tovra/reverb/lanes.h"
#include "tovra/reverb/network_reverb.h"
#include "tovra/reverb/prc_reverb.h"
#include "tovra/reverb/rounding.h"
#include "tovra/reverb/tap_block.h"

// The block routines pass four-double vectors between inline helpers; see lanes.h for why the
// calling-convention warning about them does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tovra::reverb {

// The schedule of a run with several mixes, walked forward: the segment that holds the next
// sample.
struct mixSegments {
  const MixRun& mix;
  int segment = 0;

  // Where the segment after the current one starts, in the run's numbering.
  int nextStart() const noexcept {
    return segment + 1 < mix.count ? mix.segments[segment + 1].start - mix.base
                                   : std::numeric_limits<int>::max();
  }
  // Moves on to the segment that holds sample i (the first holds every sample before the
  // second's start; of two that start at one sample, the later).
  void moveTo(int i) noexcept {
    while (nextStart() <= i) ++segment;
  }
  // The dry share 1 - mix and the gain mix, in 64 bits.
  double share() const noexcept { return 1.0 - f64(mix.segments[segment].mix); }
  double gain() const noexcept { return f64(mix.segments[segment].mix); }
};

// wet · gain rounded to float. A 32-bit wet signal is multiplied in float: the product of two
// floats rounded once to float is the rounded 64-bit product (53 bits hold it exactly), and the
// one multiply spares a widening and a narrowing per vector.
template <class V>
inline lanes::FloatOf<V> scaledWet(const V& wet, const V& gain) noexcept {
  return lanes::narrow(wet * gain);
}
template <class V>
inline lanes::FloatOf<V> scaledWet(const lanes::FloatOf<V>& wet, const V& gain) noexcept
    requires(!std::is_same_v<V, lanes::FloatOf<V>>) {
  return wet * lanes::narrow(gain);
}

// A reverberator's last step for [start, end): each output is wet · mix plus the dry share
// innerDry(x, mix), the product rounded to float and the sum in 32-bit arithmetic (the same as
// the float operations for a 32-bit wet signal), with each sample's mix from the schedule: the
// mix touches nothing but this step, so a change of it inside a run costs only the vector it
// falls in. Hands finish(i, left, right) each result instead of storing it, so the engine's
// output step runs in the same loop.
template <class Unit, class Input, class Wet, class Finish>
inline void mixWetBlock(int start, int end, const Input& input, const MixRun& mix, Wet&& wet,
                        Finish&& finish) noexcept {
  using lanes::broadcast;
  using lanes::Wide;
  auto step = [&]<class V>(int i, const V& share, const V& gain) {
    const lanes::FloatOf<V> dry = lanes::narrow(share * input.template operator()<Unit, V>(i));
    const auto [left, right] = wet.template operator()<V>(i);
    finish.template operator()<V>(i, scaledWet<V>(left, gain) + dry,
                                  scaledWet<V>(right, gain) + dry);
  };
  if (mix.count == 1) {
    // One mix, the call without automation: the loop alone, without the schedule's bounds.
    // Broadcast once: built inside the loop, the vectors are built again at every step.
    const double share = 1.0 - f64(mix.segments[0].mix);
    const double gain = f64(mix.segments[0].mix);
    const Wide shares = broadcast<Wide>(share);
    const Wide gains = broadcast<Wide>(gain);
    lanes::forEachLane<Unit>(start, end, [&]<class V>(int i) {
      if constexpr (std::is_same_v<V, double>) {
        step(i, share, gain);
      } else {
        step(i, shares, gains);
      }
    });
    return;
  }
  mixSegments at{mix};
  int i = start;
  if constexpr (!std::is_same_v<Unit, lanes::Scalar>) {
    const Wide lane{0, 1, 2, 3};
    while (i + lanes::kWidth <= end) {
      at.moveTo(i);
      const Wide shares = broadcast<Wide>(at.share());
      const Wide gains = broadcast<Wide>(at.gain());
      // The vectors the segment holds whole.
      const int stop = std::min(end, at.nextStart());
      for (; i + lanes::kWidth <= stop; i += lanes::kWidth) step(i, shares, gains);
      if (i + lanes::kWidth > end || at.nextStart() <= i) continue;
      // Segments start inside the vector at i: each takes the lanes from its start on.
      Wide laneShares = shares;
      Wide laneGains = gains;
      while (at.nextStart() < i + lanes::kWidth) {
        const auto later = lane >= static_cast<double>(at.nextStart() - i);
        ++at.segment;
        laneShares = later ? broadcast<Wide>(at.share()) : laneShares;
        laneGains = later ? broadcast<Wide>(at.gain()) : laneGains;
      }
      step(i, laneShares, laneGains);
      i += lanes::kWidth;
    }
  }
  for (; i < end; ++i) {
    at.moveTo(i);
    step(i, at.share(), at.gain());
  }
}

// A reverberator's input x[i] in 64 bits for the dry share, as mixWetBlock takes it: loaded
// where the reverberator keeps it widened anyway, or widened where the share needs it.
struct storedWideInput {
  const double* xWide;
  template <class Unit, class V>
  V operator()(int i) const noexcept {
    return lanes::load<V>(xWide + i);
  }
};
struct widenedInput {
  const float* x;
  template <class Unit, class V>
  V operator()(int i) const noexcept {
    return lanes::widenFloats<Unit>(lanes::loadFloats<V>(x + i));
  }
};

// The wet pair of a reverberator whose wet signals are stored in 64 bits. (The JC and PRC
// reverberators hand mixWetBlock their 32-bit wet signals straight from their last taps.)
struct wideWet {
  const double* left;
  const double* right;
  template <class V>
  std::pair<V, V> operator()(int i) const noexcept {
    return {lanes::load<V>(left + i), lanes::load<V>(right + i)};
  }
};

// The network's lowpass, a recursion whose every step waits for the one before (a multiply, an
// add and a rounding to float: longer than the vector work of a sample). Its steps are run one
// at a time beside the loops of other stages (lanes::forEachLane), so that the processor works
// on both at once. `everyOther` takes only every second call, for loops with plenty of steps.
struct lowpassRun {
  const double* input;  // kLowpassInput · the all-passes' output
  float* out;
  float state;
  int next = 0;  // the step to take next
  int end = 0;   // steps before this one are due
  bool everyOther = false;
  bool skip = false;

  void step() noexcept {
    state = f32(kLowpassPole * f64(state) + input[next]);
    out[next] = state;
    ++next;
  }
  void operator()() noexcept {
    skip = everyOther && !skip;
    if (!skip && next < end) step();
  }
  // Takes every step before `until` that is still due.
  void finish(int until) noexcept {
    while (next < until) step();
  }
};

template <class Unit, class Finish>
inline void networkReverb::process(const float* /*x: the combs and the dry share take xWide*/,
                                   const double* xWide, const MixRun& mix, int n,
                                   Finish&& finish) noexcept {
  float* sum = work.sum;
  double* input = work.lowpassInput;
  float* filtered = work.filtered;
  lowpassRun run{input, filtered, lowpass};
  // Combs, the series all-passes and the lowpass input for [start, end).
  auto front = [&](int start, int end, lowpassRun& side) {
    const int count = end - start;
    combAccumulateOutputs<Unit>(comb[0], xWide + start, sum + start, count, Sum::start, side);
    for (std::size_t c = 1; c < comb.size(); ++c) {
      combAccumulateOutputs<Unit>(comb[c], xWide + start, sum + start, count, Sum::add, side);
    }
    allpassRounded<Unit>(allpass[0], sum + start, sum + start, count, side);
    allpassRounded<Unit>(allpass[1], sum + start, sum + start, count, side);
    // The last series all-pass hands its rounded output straight to the lowpass input.
    allpassTicks<Unit>(
        allpass[2], sum + start, count,
        [&]<class V>(int i, const V& diffused) {
          lanes::store(input + start + i, kLowpassInput * lanes::roundToFloat<Unit>(diffused));
        },
        side);
  };
  // The stages after the lowpass, for [start, end).
  auto back = [&](int start, int end, lowpassRun& side) {
    const int count = end - start;
    allpassRounded<Unit>(allpass[3], filtered + start, filtered + start, count, side);
    allpassFull<Unit>(allpass[4], filtered + start, work.a + start, count, side);
    allpassFull<Unit>(allpass[5], filtered + start, work.b + start, count, side);
    mixWetBlock<Unit>(start, end, storedWideInput{xWide}, mix, wideWet{work.a, work.b}, finish);
  };
  // The lowpass of each part runs beside the front stages of the next part, and that of the last
  // part beside the back stages of all the others.
  const int last = n > kLowpassPart ? (n - 1) / kLowpassPart * kLowpassPart : 0;
  front(0, std::min(n, kLowpassPart), run);  // nothing due yet
  run.everyOther = true;
  for (int start = kLowpassPart; start < n; start += kLowpassPart) {
    run.end = start;
    front(start, std::min(n, start + kLowpassPart), run);
  }
  run.finish(last);
  run.end = n;
  run.everyOther = false;
  back(0, last, run);
  run.finish(n);
  back(last, n, run);
  lowpass = run.state;
}

template <class Unit, class Finish>
inline void jcReverb::process(const float* x, const double* /*xWide: not taken*/, const MixRun& mix,
                              int n, Finish&& finish) noexcept {
  float* v = work.diffused;
  allpassRounded<Unit>(allpass[0], x, v, n);
  allpassRounded<Unit>(allpass[1], v, v, n);
  double* vWide = work.diffusedWide;
  allpassRoundedWide<Unit>(allpass[2], v, vWide, n);
  float* f = work.diffused;  // the all-passes' output is no longer needed
  combBankInputSum<Unit>(std::array{&comb[0], &comb[1], &comb[2], &comb[3]}, vWide, f, n);
  // The output delays hand what they read straight to the last step.
  delayBankPieces(std::array<tap*, 2>{&output[0], &output[1]}, f, n,
                  [&](int start, int end, const auto& delayed) {
                    mixWetBlock<Unit>(start, end, widenedInput{x}, mix, delayed, finish);
                  });
}

template <class Unit, class Finish>
inline void prcReverb::process(const float* x, const double* /*xWide: not taken*/,
                               const MixRun& mix, int n, Finish&& finish) noexcept {
  float* v = work.diffused;
  allpassRounded<Unit>(allpass[0], x, v, n);
  double* vWide = work.diffusedWide;
  allpassRoundedWide<Unit>(allpass[1], v, vWide, n);
  // The combs hand their outputs straight to the last step.
  combBankPieces<Unit>(std::array{&comb[0], &comb[1]}, vWide, n,
                       [&](int start, int end, const auto& outputs) {
                         mixWetBlock<Unit>(start, end, widenedInput{x}, mix, outputs, finish);
                       });
}

}  // namespace tovra::reverb

#pragma GCC diagnostic pop
