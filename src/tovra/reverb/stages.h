// What the three reverberators share: the dry share every one of them adds to both outputs,
// and the block length of the block engine.
#pragma once

#include <algorithm>

#include "tovra/reverb/rounding.h"

namespace tovra::reverb {

// The longest run the block engine hands a reverberator; its work arrays have this length.
inline constexpr int kBlockLength = 256;
// Calls of fewer frames (less than one vector) run the per-sample step instead of the block
// engine.
inline constexpr int kShortestBlockRun = 4;

// A mix that holds from sample `start` of a run on, up to the next segment's start.
struct MixSegment {
  int start = 0;
  float mix = 0;
};

// The mixes of one run of samples: `count` segments in ascending order of start, the first at or
// before the run's first sample. `base` is the position of the run's sample 0 in the segments'
// numbering, so that one schedule serves every part of a longer call.
struct MixRun {
  const MixSegment* segments = nullptr;
  int count = 0;
  int base = 0;

  // The same schedule for the part that starts `offset` samples later.
  MixRun from(int offset) const noexcept { return {segments, count, base + offset}; }

  // Calls part(from, to, mix) for each piece of [start, end) that one mix covers, in order.
  template <class Part>
  void forEachPart(int start, int end, Part&& part) const noexcept {
    for (int segment = 0; segment < count; ++segment) {
      const int from = std::max(start, segments[segment].start - base);
      const int to = segment + 1 < count ? std::min(end, segments[segment + 1].start - base) : end;
      if (from < to) part(from, to, segments[segment].mix);
    }
  }
};

// The dry share every reverberator adds to both of its outputs: (1 - mix) · x, formed in 64
// bits (the difference included) and rounded once.
inline float innerDry(float x, float mix) noexcept { return f32((1.0 - f64(mix)) * f64(x)); }

}  // namespace tovra::reverb
