// The taps' sizing, clearing and feedback; their per-sample steps (tap.h) are the reference
// every block routine must match.
#include "tovra/reverb/tap.h"

#include <cmath>

#include "tovra/reverb/rounding.h"

namespace tovra::reverb {

template <class Sample>
void basicTap<Sample>::reset() noexcept {
  line.Reset();
  last = 0;
}

template <class Sample>
void basicTap<Sample>::setLength(int newLength, Sizing sizing) {
  if (sizing == Sizing::powerOfTwo && line.Len() > newLength) {
    length = newLength;  // the buffer, its position and `last` carry on
    return;
  }
  int size = newLength + 1;
  if (sizing == Sizing::powerOfTwo) {
    size = 1;
    while (size <= newLength) {
      size *= 2;
    }
  }
  // A size below 1 cannot come from the length tables (lengths are at least 1); should it
  // ever, the tap stays empty and silent rather than indexing outside a buffer.
  line = corvan::delay::New<Sample>(size).line;
  last = 0;
  length = newLength;
}

// The exponent -3 · length / (seconds · rate) in 64 bits, the power in 64 bits, rounded once
// where the feedback is stored.
template <class Sample>
void basicCombTap<Sample>::setT60(float seconds, double rate) noexcept {
  feedback = f32(std::pow(10.0, -3.0 * this->length / (f64(seconds) * rate)));
}

template struct basicTap<float>;
template struct basicTap<double>;
template struct basicCombTap<float>;
template struct basicCombTap<double>;

}  // namespace tovra::reverb
