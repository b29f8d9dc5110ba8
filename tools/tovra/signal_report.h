// The summary of a rendered signal: peak and RMS over every channel, and the audible tail,
// measured from the end of the input to the end of the last stretch that still rises above
// 60 dB below the peak (the same 60 dB by which a reverberation time is defined).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tovra::tool {

class SignalReport {
 public:
  explicit SignalReport(int channels) : channels_(channels) {}

  // Interleaved frames, in order.
  void Add(const float* interleaved, size_t frames);

  double peak() const { return peak_; }
  double rms() const;
  size_t frames() const { return frames_; }
  // Frames after `inputFrames` up to the end of the last window above peak − 60 dB.
  size_t audibleTailFrames(size_t inputFrames) const;
  // "PATH: 3.20 s, peak -6.02 dBFS, RMS -20.31 dBFS, audible tail 1.25 s"
  std::string Line(const std::string& path, int sampleRate, size_t inputFrames) const;

  // The resolution of the tail measurement, in frames.
  static constexpr size_t kWindow = 32;

 private:
  int channels_;
  size_t frames_ = 0;
  double peak_ = 0;
  double sumOfSquares_ = 0;
  std::vector<float> windowPeaks_;  // the peak of each kWindow frames
};

// 20·log10(value) with two decimals, or "-inf" for silence.
std::string Decibels(double value);

}  // namespace tovra::tool
