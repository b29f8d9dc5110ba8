// The dry share and the wet mix, per sample and per block.
#include "tovra/reverb/stages.h"

#include "tovra/reverb/lanes.h"
#include "tovra/reverb/rounding.h"

namespace tovra::reverb {

float innerDry(float x, float mix) noexcept { return f32((1.0 - f64(mix)) * f64(x)); }

void innerDryBlock(const double* x, float mix, double* dry, int n) noexcept {
  const double share = 1.0 - f64(mix);
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    lanes::store(dry + i, lanes::roundToFloat(share * lanes::load<V>(x + i)));
  });
}

void mixWetBlock(const double* wet, const double* dry, float mix, double* out, int n) noexcept {
  const double gain = f64(mix);
  lanes::forEachLane(0, n, [&]<class V>(int i) {
    const V scaled = lanes::roundToFloat(lanes::load<V>(wet + i) * gain);
    lanes::store(out + i, lanes::roundToFloat(scaled + lanes::load<V>(dry + i)));
  });
}

}  // namespace tovra::reverb
