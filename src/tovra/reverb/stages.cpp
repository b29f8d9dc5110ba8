// The dry share of the reverberators.
#include "tovra/reverb/stages.h"

#include "tovra/reverb/rounding.h"

namespace tovra::reverb {

float innerDry(float x, float mix) noexcept { return f32((1.0 - f64(mix)) * f64(x)); }

}  // namespace tovra::reverb
