// The delay line's ring arithmetic.
#include "dsp/delay/line.h"

#include <algorithm>

namespace corvan::delay {

template <class Sample>
BasicNewResult<Sample> New(int size) {
  BasicNewResult<Sample> result;
  // Tested before the cast below, which would turn a negative size into a huge one; on failure the
  // returned line stays empty.
  if (size <= 0) {
    result.err = "delay size must be > 0: " + std::to_string(size);
    return result;
  }
  result.line.buffer.assign(static_cast<std::size_t>(size), Sample{0});
  result.line.bufferSize = size;
  return result;
}

template <class Sample>
void BasicLine<Sample>::Reset() noexcept {
  std::fill(buffer.begin(), buffer.end(), Sample{0});
  writePos = 0;
  allpassState = 0;
}

template <class Sample>
void BasicLine<Sample>::AdvanceWriteAnyCount(int count) noexcept {
  const int size = Len();
  if (size == 0) {
    return;
  }
  // Summed as long long so that a large count cannot overflow int. The remainder keeps the sum's
  // sign: size 5, writePos 1, count -8 gives -7 % 5 = -2, then 3.
  writePos = static_cast<int>((static_cast<long long>(writePos) + count) % size);
  if (writePos < 0) {
    writePos += size;
  }
}

// The member bodies above are visible only here, so another sample type needs its own
// instantiations.
template class BasicLine<double>;
template class BasicLine<float>;
template BasicNewResult<double> New<double>(int size);
template BasicNewResult<float> New<float>(int size);

}  // namespace corvan::delay
