// The longest delay of an algorithm: the longest of its reverberators' at the rate.
#include "tovra/reverb/algorithm.h"

#include <algorithm>

#include "tovra/reverb/jc_reverb.h"
#include "tovra/reverb/network_reverb.h"
#include "tovra/reverb/prc_reverb.h"

namespace tovra::reverb {

int longestDelay(Algorithm algorithm, double rate) {
  const AlgorithmDescriptor* row = describe(algorithm);
  if (row == nullptr) return 0;
  int longest = 0;
  if ((row->reverberators & kNetworkReverberator) != 0) {
    longest = std::max(longest, networkReverb::longestDelay(rate));
  }
  if ((row->reverberators & kJcReverberator) != 0) {
    longest = std::max(longest, jcReverb::longestDelay(rate));
  }
  if ((row->reverberators & kPrcReverberator) != 0) {
    longest = std::max(longest, prcReverb::longestDelay(rate));
  }
  return longest;
}

}  // namespace tovra::reverb
