// The reverb's parameter texts and the conversions from parameter values to engine settings.
#include "tovra/product/reverb_parameters.h"

#include "errors/format.h"
#include "tovra/reverb/rounding.h"

namespace tovra::product {

std::string formatValue(double plain) {
  return corvan::FormatFloatG(reverb::f32(plain), 4, /*singlePrecision=*/true);
}

reverb::Algorithm algorithmAt(double normalized) {
  // The value as a 32-bit float times the step count (exact in 64 bits), rounded half to even:
  // each comparison counts one step passed, a tie k - 0.5 going down to the even step when k
  // is odd and up to it when k is even. Exact in any rounding mode, and NaN gives the first.
  const double x = reverb::f64(reverb::f32(normalized)) * kAlgorithmSteps;
  int passed = 0;
  for (int step = 1; step <= kAlgorithmSteps; ++step) {
    const double tie = step - 0.5;
    passed += static_cast<int>(step % 2 == 1 ? x > tie : x >= tie);
  }
  return static_cast<reverb::Algorithm>(passed);
}

}  // namespace tovra::product
