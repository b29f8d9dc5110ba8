// The summary of a rendered signal: peak and RMS over every channel, and the audible tail,
// measured from the end of the input to the end of the last stretch that still rises above
// 60 dB below the peak (the same 60 dB by which a reverberation time is defined). Only the
// windows from the end of the input on are kept, so memory grows with the tail alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tovra::tool {

class SignalReport {
 public:
  SignalReport(int channels, size_t inputFrames)
      : channels_(channels), inputFrames_(inputFrames), firstKeptWindow_(inputFrames / kWindow) {}

  // Interleaved frames, in order.
  void Add(const float* interleaved, size_t frames);

  double peak() const { return peak_; }
  double rms() const;
  size_t frames() const { return frames_; }
  // Frames after the input up to the end of the last window above peak − 60 dB.
  size_t audibleTailFrames() const;
  // "PATH: 3.20 s, peak -6.02 dBFS, RMS -20.31 dBFS, audible tail 1.25 s", and when the input
  // held any, ", 3 non-finite input samples".
  std::string Line(const std::string& path, int sampleRate, size_t nonFiniteInputSamples) const;

  // The resolution of the tail measurement, in frames.
  static constexpr size_t kWindow = 32;

 private:
  int channels_;
  size_t inputFrames_;
  size_t firstKeptWindow_;  // the window holding the input's last frame, or the first after it
  size_t frames_ = 0;
  double peak_ = 0;
  double sumOfSquares_ = 0;
  float currentWindow_ = 0;         // the peak of the window being filled
  std::vector<float> windowPeaks_;  // the peak of each kWindow frames from firstKeptWindow_ on
};

// 20·log10(value) with two decimals, or "-inf" for silence.
std::string Decibels(double value);

}  // namespace tovra::tool
