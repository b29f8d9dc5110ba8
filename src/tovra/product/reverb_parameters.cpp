// The reverb's parameter texts and the conversions from parameter values to engine settings.
#include "tovra/product/reverb_parameters.h"

#include "errors/format.h"
#include "tovra/reverb/rounding.h"

namespace tovra::product {

std::string formatValue(double plain) {
  return corvan::FormatFloatG(reverb::f32(plain), 4, /*singlePrecision=*/true);
}

int algorithmAt(double normalized) {
  // The value as a 32-bit float times 4 (exact in 64 bits), rounded half to even: each
  // comparison counts one step passed, with the ties 0.5 and 2.5 going down to the even step
  // and 1.5 and 3.5 going up to it. Exact in any rounding mode, and NaN gives 0.
  const double x = reverb::f64(reverb::f32(normalized)) * 4;
  return static_cast<int>(x > 0.5) + static_cast<int>(x >= 1.5) + static_cast<int>(x > 2.5) +
         static_cast<int>(x >= 3.5);
}

}  // namespace tovra::product
