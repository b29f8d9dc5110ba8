// The one shape of the network, JC and PRC reverberators: what the engine asks of each, with
// its contract written once, here.
#pragma once

#include <concepts>
#include <ranges>

#include "tovra/reverb/rounding.h"
#include "tovra/reverb/stages.h"
#include "tovra/reverb/tap.h"

namespace tovra::reverb {

// A reverberator has:
//   comb: its comb taps, whose feedbacks the engine sets from one reverberation time.
//   setRate(rate): scales the delay lengths to `rate`. Allocates: off the audio thread only.
//   longestDelay(rate) (static): the longest of those lengths at `rate`, in samples, without
//     touching any reverberator (the processor's tail asks it of the algorithm's reverberators).
//   reset(): clears every delay line and filter state: silence from here on.
//   sample(x, mix): one step for mono input x: the stereo wet signal plus the dry share.
//   process<Unit>(x, xWide, mix, n, finish) (reverberator_blocks.h): n <= kBlockLength steps,
//     built for a vector unit (lanes.h), with xWide[i] = x[i] in 64 bits when the constant
//     kTakesWideInput is true (otherwise xWide is not read: the caller spares the widening and
//     the stores, and the reverberator widens x where it needs it); hands
//     finish.operator()<V>(i, left, right) the lanes of sample(x[i], the mix of sample i),
//     32-bit values, instead of storing them. Bit for bit the same as n calls of sample.
template <class R>
concept Reverberator = requires(R reverberator, double rate, float x, float mix) {
  reverberator.setRate(rate);
  { reverberator.reset() }
  noexcept;
  { R::longestDelay(rate) } -> std::same_as<int>;
  { reverberator.sample(x, mix) }
  noexcept->std::same_as<Frame>;
  requires std::same_as<std::ranges::range_value_t<decltype(reverberator.comb)>, combTap> ||
      std::same_as<std::ranges::range_value_t<decltype(reverberator.comb)>, wideCombTap>;
};

}  // namespace tovra::reverb
