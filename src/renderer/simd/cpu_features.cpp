// Processor feature detection through cpuid, with the operating system's consent for the
// wide registers read from XCR0.
#include "renderer/simd/cpu_features.h"

#include <cpuid.h>

#include <cstdint>
#include <mutex>

namespace corvan::renderer::simd {
namespace {

// XCR0 bits: SSE and AVX state (1, 2), and the three AVX-512 state components (5, 6, 7).
constexpr uint64_t XcrAvxState = 0x6;
constexpr uint64_t XcrAvx512State = 0xE6;

uint64_t readXcr0() {
  uint32_t eax = 0;
  uint32_t edx = 0;
  __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
  return (uint64_t{edx} << 32) | eax;
}

Features readFeatures() {
  Features f;
  f.Architecture = "amd64";
  // Every x86-64 processor has SSE and SSE2.
  f.HasSSE = true;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return f;
  f.HasSSE2 = (edx & bit_SSE2) != 0;
  f.HasSSE3 = (ecx & bit_SSE3) != 0;
  f.HasSSSE3 = (ecx & bit_SSSE3) != 0;
  f.HasSSE41 = (ecx & bit_SSE4_1) != 0;
  const bool osSavesState = (ecx & bit_OSXSAVE) != 0;
  const uint64_t xcr0 = osSavesState ? readXcr0() : 0;
  const bool avxState = (xcr0 & XcrAvxState) == XcrAvxState;
  f.HasAVX = (ecx & bit_AVX) != 0 && avxState;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
    f.HasAVX2 = f.HasAVX && (ebx & bit_AVX2) != 0;
    f.HasAVX512 = f.HasAVX && (ebx & bit_AVX512F) != 0 && (xcr0 & XcrAvx512State) == XcrAvx512State;
  }
  return f;
}

// A forced set can only take features away: a routine the processor lacks must never run.
Features limitTo(const Features& forced, const Features& hardware) {
  Features f = hardware;
  f.HasSSE2 = forced.HasSSE2 && hardware.HasSSE2;
  f.HasSSE3 = forced.HasSSE3 && hardware.HasSSE3;
  f.HasSSSE3 = forced.HasSSSE3 && hardware.HasSSSE3;
  f.HasSSE41 = forced.HasSSE41 && hardware.HasSSE41;
  f.HasAVX = forced.HasAVX && hardware.HasAVX;
  f.HasAVX2 = forced.HasAVX2 && hardware.HasAVX2;
  f.HasAVX512 = forced.HasAVX512 && hardware.HasAVX512;
  f.ForceGeneric = forced.ForceGeneric;
  return f;
}

// Guards the forced set and whether the detection has happened; taken by the first detection
// and by InstallForcedFeatures, never while another lock is held.
std::mutex detectionMutex;
bool detected = false;
bool hasForced = false;
Features forcedFeatures;

}  // namespace

const Features& DetectFeatures() {
  static std::once_flag once;
  static Features features;
  std::call_once(once, [] {
    const Features hardware = readFeatures();
    std::lock_guard<std::mutex> lock(detectionMutex);
    features = hasForced ? limitTo(forcedFeatures, hardware) : hardware;
    detected = true;
  });
  return features;
}

bool InstallForcedFeatures(const Features& forced) {
  std::lock_guard<std::mutex> lock(detectionMutex);
  if (detected) return false;
  forcedFeatures = forced;
  hasForced = true;
  return true;
}

}  // namespace corvan::renderer::simd
