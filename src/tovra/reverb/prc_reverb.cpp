// The PRC reverberator's delay lengths and clearing (its per-sample step is inline, in the
// header).
#include "tovra/reverb/prc_reverb.h"

#include "tovra/reverb/lengths.h"

namespace tovra::reverb {

void prcReverb::setRate(double rate) {
  for (std::size_t i = 0; i < allpass.size(); ++i) {
    allpass[i].setLength(prcLength(kPrcAllpassLengths[i], rate), Sizing::exact);
  }
  for (std::size_t i = 0; i < comb.size(); ++i) {
    comb[i].setLength(prcLength(kPrcCombLengths[i], rate), Sizing::exact);
  }
}

void prcReverb::reset() noexcept { resetTaps(comb, allpass); }

int prcReverb::longestDelay(double rate) {
  return longestScaledLength(prcLength, rate, kPrcCombLengths, kPrcAllpassLengths);
}

}  // namespace tovra::reverb
