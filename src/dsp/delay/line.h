// The delay line: a ring buffer of 64-bit samples with whole-sample reads, the memory of every
// tap of the reverberators.
#pragma once

#include <string>
#include <vector>

namespace corvan::delay {

struct NewResult;

class Line {
 public:
  // An empty line (size 0): writes are ignored and every read is 0.
  Line() = default;

  // Stores x at the write position and moves the position on by one, wrapping at the size.
  void Write(double x) noexcept {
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
  double Read(int d) const noexcept {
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

  int Len() const noexcept { return static_cast<int>(buffer.size()); }

  // Clears the samples and the fractional-read state; the size stays.
  void Reset() noexcept;

  // Block access for callers that process contiguous runs: the samples themselves, the index
  // the next Write would use, and moving that index on after writing `count` samples
  // directly (any count; the fast path is 0 <= count <= size).
  double* Samples() noexcept { return buffer.data(); }
  const double* Samples() const noexcept { return buffer.data(); }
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
  friend NewResult New(int size);
  void AdvanceWriteAnyCount(int count) noexcept;
  double ReadAnyDistance(int d) const noexcept;

  std::vector<double> buffer;
  int writePos = 0;  // always in [0, size) for a non-empty line
  // Fractional reading (interpolation mode, half length of the sinc kernel, state of the
  // all-pass interpolator). The whole-sample reads above do not use them.
  int mode = 1;
  int sincHalfN = 8;
  double allpassState = 0;
};

// What New returns: the line, and an error text that is empty on success.
struct NewResult {
  Line line;
  std::string err;
};

// A zeroed line of `size` samples. size <= 0 fails with "delay size must be > 0: <size>".
NewResult New(int size);

}  // namespace corvan::delay
