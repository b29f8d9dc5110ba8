// The delay line: a ring buffer of samples with whole-sample reads, the memory of every tap of
// the reverberators. `Line` holds 64-bit samples; a caller whose values are all 32-bit floats
// uses `BasicLine<float>`, which reads back the same values with half the memory.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace corvan::delay {

template <class Sample>
struct BasicNewResult;

template <class Sample>
class BasicLine {
 public:
  // An empty line (size 0): writes are ignored and every read is 0.
  BasicLine() = default;
  BasicLine(const BasicLine&) = default;
  BasicLine& operator=(const BasicLine&) = default;
  // A moved-from line is empty, with its size.
  BasicLine(BasicLine&& other) noexcept { *this = std::move(other); }
  BasicLine& operator=(BasicLine&& other) noexcept {
    buffer = std::move(other.buffer);
    bufferSize = std::exchange(other.bufferSize, 0);
    writePos = std::exchange(other.writePos, 0);
    mode = other.mode;
    sincHalfN = other.sincHalfN;
    allpassState = other.allpassState;
    return *this;
  }

  // Stores x at the write position and moves the position on by one, wrapping at the size.
  void Write(Sample x) noexcept {
    const int size = Len();
    if (size == 0) {
      return;
    }
    buffer[static_cast<std::size_t>(writePos)] = x;
    if (++writePos == size) {
      writePos = 0;
    }
  }

  // The value written d steps before the most recent write (d = 0 is that write itself),
  // for 0 <= d < size. Any other d is taken modulo the size, so a read never leaves the
  // buffer. An empty line reads 0.
  Sample Read(int d) const noexcept {
    const int size = Len();
    if (d >= 0 && d < size) {
      // writePos + size - d - 1 lies in [0, 2 * size): one subtraction wraps it.
      int index = writePos + size - d - 1;
      if (index >= size) {
        index -= size;
      }
      return buffer[static_cast<std::size_t>(index)];
    }
    return ReadAnyDistance(d);
  }

  // Write(x) followed by Read(d), for 0 <= d < size only (the caller checks): the per-sample
  // delay's whole step with one wrap for the read and one for the write position.
  Sample WriteRead(Sample x, int d) noexcept {
    // Unsigned indices: every one lies in [0, size), and they need no sign extension.
    const auto size = static_cast<unsigned>(bufferSize);
    const auto distance = static_cast<unsigned>(d);
    const auto at = static_cast<unsigned>(writePos);
    Sample* samples = buffer.data();
    samples[at] = x;
    const unsigned next = at + 1;
    writePos = static_cast<int>(next == size ? 0 : next);
    // The value d writes back lies d places before the write, wrapped once.
    return samples[at >= distance ? at - distance : at - distance + size];
  }

  int Len() const noexcept { return bufferSize; }

  // Clears the samples and the fractional-read state; the size stays.
  void Reset() noexcept;

  // Block access for callers that process contiguous runs: the samples themselves, the index
  // the next Write would use, and moving that index on after writing `count` samples
  // directly (any count; the fast path is 0 <= count <= size).
  Sample* Samples() noexcept { return buffer.data(); }
  const Sample* Samples() const noexcept { return buffer.data(); }
  int WritePos() const noexcept { return writePos; }
  void AdvanceWrite(int count) noexcept {
    const int size = Len();
    if (count >= 0 && count <= size) {  // the block callers' case: one wrap at most
      writePos += count;
      if (writePos >= size) {
        writePos -= size;
      }
      return;
    }
    AdvanceWriteAnyCount(count);
  }

  int Mode() const noexcept { return mode; }
  int SincHalfN() const noexcept { return sincHalfN; }
  double AllpassState() const noexcept { return allpassState; }

 private:
  template <class Any>
  friend BasicNewResult<Any> New(int size);
  void AdvanceWriteAnyCount(int count) noexcept;
  // Inline, like Read: a caller's rare path then makes no call (and keeps its registers).
  Sample ReadAnyDistance(int d) const noexcept {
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

  std::vector<Sample> buffer;
  // buffer.size() as an int, asked for by every write and every block run: kept, not derived.
  int bufferSize = 0;
  int writePos = 0;  // always in [0, size) for a non-empty line
  // Fractional reading (interpolation mode, half length of the sinc kernel, state of the
  // all-pass interpolator). The whole-sample reads above do not use them.
  int mode = 1;
  int sincHalfN = 8;
  double allpassState = 0;
};

using Line = BasicLine<double>;

// What New returns: the line, and an error text that is empty on success.
template <class Sample>
struct BasicNewResult {
  BasicLine<Sample> line;
  std::string err;
};
using NewResult = BasicNewResult<double>;

// A zeroed line of `size` samples. size <= 0 fails with "delay size must be > 0: <size>".
template <class Sample = double>
BasicNewResult<Sample> New(int size);

// Built for the two sample types in line.cpp.
extern template class BasicLine<double>;
extern template class BasicLine<float>;
extern template BasicNewResult<double> New<double>(int size);
extern template BasicNewResult<float> New<float>(int size);

}  // namespace corvan::delay
