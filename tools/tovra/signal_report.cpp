// The rendered signal's summary: peak, RMS and the audible tail.
#include "tools/tovra/signal_report.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tovra::tool {

void SignalReport::Add(const float* interleaved, size_t frames) {
  const auto channels = static_cast<size_t>(channels_);
  // A window at a time: its peak and its sum of squares gather in registers, in a few
  // independent sums so that the additions need not wait for each other.
  constexpr size_t kSums = 4;
  while (frames > 0) {
    const size_t filled = frames_ % kWindow;
    if (filled == 0) currentWindow_ = 0.0f;
    const size_t taken = std::min(frames, kWindow - filled);
    const size_t samples = taken * channels;
    float window = currentWindow_;
    bool sawNaN = false;
    double squares[kSums] = {};
    size_t index = 0;
    {
      // Four samples per step: magnitudes, their running maximum, a NaN mark and the squares
      // in double precision, two lanes each half.
      const __m128 signBits = _mm_set1_ps(-0.0f);
      __m128 peaks = _mm_set1_ps(window);
      __m128 nans = _mm_setzero_ps();
      __m128d low = _mm_setzero_pd();
      __m128d high = _mm_setzero_pd();
      for (; index + kSums <= samples; index += kSums) {
        const __m128 four = _mm_loadu_ps(interleaved + index);
        // With a NaN operand the maximum is its second operand: the peak, never the NaN.
        peaks = _mm_max_ps(_mm_andnot_ps(signBits, four), peaks);
        nans = _mm_or_ps(nans, _mm_cmpunord_ps(four, four));
        const __m128d lower = _mm_cvtps_pd(four);
        const __m128d upper = _mm_cvtps_pd(_mm_movehl_ps(four, four));
        low = _mm_add_pd(low, _mm_mul_pd(lower, lower));
        high = _mm_add_pd(high, _mm_mul_pd(upper, upper));
      }
      alignas(16) float peakLanes[kSums];
      _mm_store_ps(peakLanes, peaks);
      for (float lane : peakLanes) window = std::max(window, lane);
      sawNaN = _mm_movemask_ps(nans) != 0;
      _mm_storeu_pd(squares, low);
      _mm_storeu_pd(squares + 2, high);
    }
    for (; index < samples; ++index) {
      const float sample = interleaved[index];
      window = std::max(window, std::fabs(sample));
      sawNaN |= std::isnan(sample);
      squares[0] += static_cast<double>(sample) * static_cast<double>(sample);
    }
    // A NaN sample counts as full scale: it is a fault the report must not hide.
    if (sawNaN) window = std::max(window, 1.0f);
    currentWindow_ = window;
    peak_ = std::max(peak_, static_cast<double>(window));
    sumOfSquares_ += (squares[0] + squares[1]) + (squares[2] + squares[3]);
    interleaved += samples;
    frames -= taken;
    frames_ += taken;
    const size_t windowIndex = (frames_ - 1) / kWindow;
    if (windowIndex < firstKeptWindow_) continue;
    if (windowPeaks_.size() == windowIndex - firstKeptWindow_) windowPeaks_.push_back(0.0f);
    windowPeaks_.back() = window;
  }
}

double SignalReport::rms() const {
  size_t samples = frames_ * static_cast<size_t>(channels_);
  return samples == 0 ? 0.0 : std::sqrt(sumOfSquares_ / static_cast<double>(samples));
}

size_t SignalReport::audibleTailFrames() const {
  if (peak_ <= 0) return 0;
  const double threshold = peak_ * 0.001;  // −60 dB
  for (size_t window = windowPeaks_.size(); window-- > 0;) {
    if (windowPeaks_[window] > threshold) {
      size_t end = std::min(frames_, (firstKeptWindow_ + window + 1) * kWindow);
      return end > inputFrames_ ? end - inputFrames_ : 0;
    }
  }
  return 0;
}

std::string Decibels(double value) {
  if (!(value > 0)) return "-inf";
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", 20.0 * std::log10(value));
  return text;
}

std::string SignalReport::Line(const std::string& path, int sampleRate,
                               size_t nonFiniteInputSamples) const {
  char text[160];
  double rate = static_cast<double>(sampleRate);
  std::snprintf(text, sizeof(text), ": %.2f s, peak %s dBFS, RMS %s dBFS, audible tail %.2f s",
                static_cast<double>(frames_) / rate, Decibels(peak_).c_str(),
                Decibels(rms()).c_str(), static_cast<double>(audibleTailFrames()) / rate);
  std::string line = path + text;
  // A NaN or an infinity in the input is a fault upstream that the user should hear of.
  if (nonFiniteInputSamples > 0) {
    line += ", " + std::to_string(nonFiniteInputSamples) + " non-finite input sample" +
            (nonFiniteInputSamples == 1 ? "" : "s");
  }
  return line;
}

}  // namespace tovra::tool
