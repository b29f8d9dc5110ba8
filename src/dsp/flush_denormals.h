// A scope in which the SSE unit flushes denormal results to zero and treats denormal operands
// as zero, so that decaying feedback loops never fall onto the slow denormal path.
#pragma once

#include <xmmintrin.h>

namespace corvan::dsp {

class ScopedFlushDenormals {
 public:
  static constexpr unsigned int kFlushToZero = 0x8000;       // MXCSR bit 15 (FTZ)
  static constexpr unsigned int kDenormalsAreZero = 0x0040;  // MXCSR bit 6 (DAZ)

  ScopedFlushDenormals() noexcept : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero);
  }
  // Puts back the caller's whole MXCSR: the host's rounding and exception settings are its own.
  ~ScopedFlushDenormals() { _mm_setcsr(saved_); }

  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

 private:
  unsigned int saved_;
};

}  // namespace corvan::dsp
