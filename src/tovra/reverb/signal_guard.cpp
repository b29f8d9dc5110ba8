// The guard's slow path: only runs that hold an unusable sample come here.
#include "tovra/reverb/signal_guard.h"

namespace tovra::reverb {

void copyUsableInputs(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                      int n) noexcept {
  for (int i = 0; i < n; ++i) {
    outLeft[i] = usableInput(inLeft[i]);
    outRight[i] = usableInput(inRight[i]);
  }
}

}  // namespace tovra::reverb
