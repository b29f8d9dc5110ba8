// A scope in which the SSE unit flushes denormal results to zero and treats denormal operands
// as zero, so that decaying feedback loops never fall onto the slow denormal path.
#pragma once

#include <xmmintrin.h>

namespace corvan::dsp {

class ScopedFlushDenormals {
 public:
  static constexpr unsigned int kFlushToZero = 0x8000;       // MXCSR bit 15 (FTZ)
  static constexpr unsigned int kDenormalsAreZero = 0x0040;  // MXCSR bit 6 (DAZ)
  static constexpr unsigned int kBothModes = kFlushToZero | kDenormalsAreZero;

  // Writing MXCSR waits for the arithmetic in flight and holds back what follows, so a call
  // whose caller already runs with both modes (as DAWs' process threads commonly do) only
  // reads it: the work of consecutive short calls can then overlap.
  ScopedFlushDenormals() noexcept : saved_(_mm_getcsr()) {
    if ((saved_ & kBothModes) != kBothModes) {
      changed_ = true;
      _mm_setcsr(saved_ | kBothModes);
    }
  }
  // Puts back the caller's whole MXCSR when the scope changed it: the host's rounding and
  // exception settings are its own.
  ~ScopedFlushDenormals() {
    if (changed_) _mm_setcsr(saved_);
  }

  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

 private:
  unsigned int saved_;
  bool changed_ = false;
};

}  // namespace corvan::dsp
