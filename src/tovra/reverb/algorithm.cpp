// The longest delay of an algorithm: the longest of its reverberators' at the rate.
#include "tovra/reverb/algorithm.h"

#include <algorithm>

#include "tovra/reverb/jc_reverb.h"
#include "tovra/reverb/network_reverb.h"
#include "tovra/reverb/prc_reverb.h"

namespace tovra::reverb {

namespace {

// Each reverberator's bit in an algorithm's set, and its longest delay.
struct reverberatorLength {
  ReverberatorBit bit;
  int (*longestDelay)(double rate);
};
constexpr reverberatorLength kReverberatorLengths[] = {
    {kNetworkReverberator, &networkReverb::longestDelay},
    {kJcReverberator, &jcReverb::longestDelay},
    {kPrcReverberator, &prcReverb::longestDelay},
};

}  // namespace

int longestDelay(Algorithm algorithm, double rate) {
  const AlgorithmDescriptor* row = describe(algorithm);
  if (row == nullptr) return 0;
  int longest = 0;
  for (const reverberatorLength& reverberator : kReverberatorLengths) {
    if ((row->reverberators & reverberator.bit) != 0) {
      longest = std::max(longest, reverberator.longestDelay(rate));
    }
  }
  return longest;
}

}  // namespace tovra::reverb
