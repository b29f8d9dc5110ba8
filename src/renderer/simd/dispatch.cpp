// Choosing the vector routine set.
#include "renderer/simd/dispatch.h"

#include <mutex>

namespace corvan::renderer::simd {

Implementation ChooseImplementation(const Features& features) {
  if (features.ForceGeneric) return {"generic", &FillRGBAGeneric};
  if (features.HasAVX2) return {"avx2", &FillRGBAAVX2};
  if (!features.HasSSE2) return {"generic", &FillRGBAGeneric};
  // The SSE4.1 set shares the SSE2 fill.
  if (features.HasSSSE3 && features.HasSSE41) return {"sse41", &FillRGBASSE2};
  return {"sse2", &FillRGBASSE2};
}

const Implementation& ActiveImplementation() {
  static std::once_flag once;
  static Implementation active;
  std::call_once(once, [] { active = ChooseImplementation(DetectFeatures()); });
  return active;
}

}  // namespace corvan::renderer::simd
