#include "tovra/product/reverb_parameters.h"

#include "framework/errors/format.h"
#include "tovra/reverb/lengths.h"
#include "tovra/reverb/rounding.h"

namespace tovra::product {

std::string formatValue(double plain) {
  return corvan::FormatFloatG(reverb::f32(plain), 4, /*singlePrecision=*/true);
}

int algorithmAt(double normalized) {
  // Times 4 is exact for a 32-bit value widened to 64 bits, so only the final rounding counts.
  return static_cast<int>(reverb::roundHalfEven(reverb::f64(reverb::f32(normalized)) * 4));
}

}  // namespace tovra::product
