// The denormal guard: both modes on inside the scope, the caller's MXCSR back afterwards.
#include "dsp/flush_denormals.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

namespace corvan::dsp {
namespace {

// Kept out of the optimizer's reach so each product runs at run time.
volatile float tiny = 1e-20f;      // tiny * tiny is a denormal (1e-40)
volatile float denormal = 1e-40f;  // already a denormal
volatile float one = 1.0f;

TEST(ScopedFlushDenormals, FlushesResultsAndOperandsInsideTheScope) {
  ASSERT_NE(tiny * tiny, 0.0f) << "denormal results expected outside the scope";
  ASSERT_NE(denormal * one, 0.0f);
  {
    ScopedFlushDenormals guard;
    EXPECT_EQ(tiny * tiny, 0.0f);                   // flush to zero
    EXPECT_EQ(denormal * one, 0.0f);                // denormals are zero
    EXPECT_EQ(static_cast<double>(denormal), 0.0);  // widening reads the operand as zero too
  }
  EXPECT_NE(tiny * tiny, 0.0f);
}

// Callers with neither mode, one of them or both, each with its own rounding mode: inside the
// scope both modes are on and the rounding is the caller's; afterwards the word is the caller's.
TEST(ScopedFlushDenormals, RestoresTheWholeControlWord) {
  const unsigned int original = _mm_getcsr();
  const unsigned int roundTowardZero = (original & ~0x6000u) | 0x6000u;
  const unsigned int both = ScopedFlushDenormals::kBothModes;
  for (const unsigned int modes :
       {0u, ScopedFlushDenormals::kFlushToZero, ScopedFlushDenormals::kDenormalsAreZero, both}) {
    const unsigned int caller = (roundTowardZero & ~both) | modes;
    _mm_setcsr(caller);
    unsigned int inside = 0;
    {
      ScopedFlushDenormals guard;
      inside = _mm_getcsr();
    }
    const unsigned int after = _mm_getcsr();
    _mm_setcsr(original);
    EXPECT_EQ(inside & 0x6000u, 0x6000u) << "the rounding mode is the caller's; modes " << modes;
    EXPECT_EQ(inside & both, both) << "modes " << modes;
    EXPECT_EQ(after, caller) << "modes " << modes;
  }
}

}  // namespace
}  // namespace corvan::dsp
