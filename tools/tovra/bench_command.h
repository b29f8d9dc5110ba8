// `tovra bench [--seconds S] [--block N] [--bundle B]`: the cost per stereo frame and the
// real-time factor of each reverb algorithm through the whole plug-in path (factory instance,
// process calls with host buffers, automation queues), with and without 8 automation points
// per block, beside the bare engine (tovra::reverb::reverbDSP, linked into the tool for this
// comparison only): its per-sample step, its block form per block and per sub-block, all
// measured in the same run on the same input. Each figure is the median of interleaved rounds,
// so a busy machine disturbs the ratios less than the absolute numbers.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tovra::tool {

int RunBench(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors);

}  // namespace tovra::tool
