// Scaling of the reference delay lengths to a sample rate.
#include "tovra/reverb/lengths.h"

#include <algorithm>
#include <cmath>

namespace tovra::reverb {

namespace {

// An odd prime of at least the scaled value, never below 1. The value is clamped into the int
// range first; the engine only accepts rates whose lengths stay far inside it.
int oddPrimeLength(double scaled) {
  const double clamped = std::clamp(scaled, 0.0, 1e9);
  return std::max(1, nextOddPrime(static_cast<int>(clamped) | 1));
}

}  // namespace

int nextOddPrime(int n) {
  long long candidate = n;
  for (long long d = 3; d * d <= candidate;) {
    if (candidate % d == 0) {
      candidate += 2;
      d = 3;
      continue;
    }
    d += 2;
  }
  return static_cast<int>(candidate);
}

double roundHalfEven(double x) {
  const double nearest = std::round(x);  // halves away from zero
  if (std::fabs(x - std::trunc(x)) == 0.5) {
    return 2 * std::round(x / 2);  // a half: the even one of the two neighbours
  }
  return nearest;
}

int networkLength(int referenceLength, double rate) {
  const double s = rate / kNetworkReferenceRate;
  return oddPrimeLength(roundHalfEven(referenceLength * s - 0.5));
}

int jcLength(int referenceLength, double rate) {
  const double s = rate / kJcReferenceRate;
  return oddPrimeLength(roundHalfEven(referenceLength * s + 0.5) - 1);
}

int prcLength(int referenceLength, double rate) {
  const double r = rate / kPrcReferenceRate;
  if (r == 1) {
    return referenceLength;
  }
  return oddPrimeLength(std::trunc(referenceLength * r));
}

}  // namespace tovra::reverb
