// An optional capability of a processor: it takes a block with automation in one call instead of
// one ProcessAudio call per sub-block between automation points.
#pragma once

#include <cstddef>

#include "framework/process/context.h"

namespace corvan::process {

// The bridge still walks the block's sorted changes as for any processor and applies each group
// at its position, but where it would call ProcessAudio for the sub-block [start, end) it calls
// BeginSubBlock(context, start) instead, and after the last sub-block ProcessSubBlocks once with
// the whole block. The processor must give each sample exactly what a ProcessAudio call for
// its sub-block would: the parameter values it reads in BeginSubBlock hold from `start` up to
// the next sub-block's start. In exchange it sees, in both calls, the whole block's channels, the
// transport of the block's start and the whole block's input events (offsets from the block's
// start), and its output events are sent with the block's start as their base: a processor
// that reads the transport or events per sub-block must not offer this.
class SubBlockProcessor {
 public:
  virtual ~SubBlockProcessor() = default;
  // [audio thread] The values in force now hold from sample `start` on. Sub-blocks begin in
  // ascending order, the first at 0; no audio is touched yet.
  virtual void BeginSubBlock(Context& context, std::ptrdiff_t start) noexcept = 0;
  // [audio thread] Processes the whole block, every sub-block with the values read when it
  // began. Called once per block after its sub-blocks began; with none begun (an empty block) it
  // touches nothing.
  virtual void ProcessSubBlocks(Context& context) = 0;
};

}  // namespace corvan::process
