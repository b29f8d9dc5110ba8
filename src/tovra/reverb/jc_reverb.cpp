// The JC reverberator's delay lengths and clearing (its per-sample step is inline, in the
// header).
#include "tovra/reverb/jc_reverb.h"

#include "tovra/reverb/lengths.h"

namespace tovra::reverb {

void jcReverb::setRate(double rate) {
  for (std::size_t i = 0; i < comb.size(); ++i) {
    comb[i].setLength(jcLength(kJcCombLengths[i], rate), Sizing::powerOfTwo);
  }
  for (std::size_t i = 0; i < allpass.size(); ++i) {
    allpass[i].setLength(jcLength(kJcAllpassLengths[i], rate), Sizing::powerOfTwo);
  }
  for (std::size_t i = 0; i < output.size(); ++i) {
    output[i].setLength(jcLength(kJcOutputLengths[i], rate), Sizing::powerOfTwo);
  }
}

int jcReverb::longestDelay(double rate) {
  return longestScaledLength(jcLength, rate, kJcCombLengths, kJcAllpassLengths, kJcOutputLengths);
}

void jcReverb::reset() noexcept { resetTaps(comb, allpass, output); }

}  // namespace tovra::reverb
