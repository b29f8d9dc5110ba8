// The network reverberator's delay lengths and clearing (its per-sample step is inline, in the
// header).
#include "tovra/reverb/network_reverb.h"

#include "tovra/reverb/lengths.h"

namespace tovra::reverb {

void networkReverb::setRate(double rate) {
  for (std::size_t i = 0; i < comb.size(); ++i) {
    comb[i].setLength(networkLength(kNetworkCombLengths[i], rate), Sizing::powerOfTwo);
  }
  for (std::size_t i = 0; i < allpass.size(); ++i) {
    allpass[i].setLength(networkLength(kNetworkAllpassLengths[i], rate), Sizing::powerOfTwo);
  }
}

int networkReverb::longestDelay(double rate) {
  return longestScaledLength(networkLength, rate, kNetworkCombLengths, kNetworkAllpassLengths);
}

void networkReverb::reset() noexcept {
  resetTaps(comb, allpass);
  lowpass = 0;
}

}  // namespace tovra::reverb
