// The delay line's ring arithmetic.
#include "dsp/delay/line.h"

#include <algorithm>

namespace corvan::delay {

NewResult New(int size) {
  NewResult result;
  if (size <= 0) {
    result.err = "delay size must be > 0: " + std::to_string(size);
    return result;
  }
  result.line.buffer.assign(static_cast<std::size_t>(size), 0.0);
  return result;
}

double Line::ReadAnyDistance(int d) const noexcept {
  const int size = Len();
  if (size == 0) {
    return 0;
  }
  // The Euclidean remainder keeps every distance inside the buffer.
  long long index = (static_cast<long long>(writePos) - d - 1) % size;
  if (index < 0) {
    index += size;
  }
  return buffer[static_cast<std::size_t>(index)];
}

void Line::Reset() noexcept {
  std::fill(buffer.begin(), buffer.end(), 0.0);
  writePos = 0;
  allpassState = 0;
}

void Line::AdvanceWriteAnyCount(int count) noexcept {
  const int size = Len();
  if (size == 0) {
    return;
  }
  writePos = static_cast<int>((static_cast<long long>(writePos) + count) % size);
  if (writePos < 0) {
    writePos += size;
  }
}

}  // namespace corvan::delay
