// The processor features the renderer chooses its vector routines by, read once per process.
#pragma once

#include <string_view>

namespace corvan::renderer::simd {

struct Features {
  bool HasSSE = false;
  bool HasSSE2 = false;
  bool HasSSE3 = false;
  bool HasSSSE3 = false;
  bool HasSSE41 = false;
  bool HasAVX = false;
  bool HasAVX2 = false;
  bool HasAVX512 = false;
  bool HasNEON = false;
  bool ForceGeneric = false;
  std::string_view Architecture;
};

// The same answer on every call and every thread; the first call reads the processor flags.
const Features& DetectFeatures();

// Makes DetectFeatures report the given set, limited to what the processor has, so that a
// narrower routine set can be exercised. It only takes effect before the first detection (the
// choice is never changed afterwards) and returns whether it did. No drawing operation
// installs one.
bool InstallForcedFeatures(const Features& forced);

}  // namespace corvan::renderer::simd
