// `tovra bench [--seconds S] [--block N] [--bundle B]`: the real-time factor of each reverb
// algorithm through the whole plug-in path (factory instance, process calls with host buffers,
// automation queues), with and without 8 automation points per block, and the ratio to the
// bare block engine (tovra::reverb::reverbDSP, linked into the tool for this comparison only)
// measured in the same run on the same input. Each figure is the best of several rounds, so a
// busy machine disturbs the ratios less than the absolute numbers.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tovra::tool {

int RunBench(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors);

}  // namespace tovra::tool
