// The rendered signal's summary: peak, RMS and the audible tail.
#include "tools/tovra/signal_report.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tovra::tool {

namespace {

constexpr size_t kLanes = 4;
// Whole windows summed side by side, each in registers of its own.
constexpr size_t kWindowsTogether = 2;

// `count` samples (a multiple of four) of each of N stretches `stride` samples apart, four
// samples a step: the magnitudes' running maximum, and the squares in double precision, two
// lanes each half. The stretches' sums gather in registers of their own, so that the additions
// of one need not wait for another's, while each stretch gets the same operations in the same
// order however many run beside it.
template <size_t N, typename Sums>
void sumStretches(const float* samples, size_t stride, size_t count, Sums* sums) {
  const __m128 signBits = _mm_set1_ps(-0.0f);
  __m128 peaks[N];
  __m128d low[N];
  __m128d high[N];
  for (size_t stretch = 0; stretch < N; ++stretch) {
    peaks[stretch] = _mm_set1_ps(sums[stretch].peak);
    low[stretch] = _mm_setzero_pd();
    high[stretch] = _mm_setzero_pd();
  }
  for (size_t index = 0; index < count; index += kLanes) {
#pragma GCC unroll 4
    for (size_t stretch = 0; stretch < N; ++stretch) {
      const __m128 four = _mm_loadu_ps(samples + stretch * stride + index);
      // With a NaN operand the maximum is its second operand: the peak, never the NaN.
      peaks[stretch] = _mm_max_ps(_mm_andnot_ps(signBits, four), peaks[stretch]);
      const __m128d lower = _mm_cvtps_pd(four);
      const __m128d upper = _mm_cvtps_pd(_mm_movehl_ps(four, four));
      low[stretch] = _mm_add_pd(low[stretch], _mm_mul_pd(lower, lower));
      high[stretch] = _mm_add_pd(high[stretch], _mm_mul_pd(upper, upper));
    }
  }
  for (size_t stretch = 0; stretch < N; ++stretch) {
    alignas(16) float peakLanes[kLanes];
    _mm_store_ps(peakLanes, peaks[stretch]);
    for (float lane : peakLanes) sums[stretch].peak = std::max(sums[stretch].peak, lane);
    _mm_storeu_pd(sums[stretch].squares, low[stretch]);
    _mm_storeu_pd(sums[stretch].squares + 2, high[stretch]);
  }
}

}  // namespace

void SignalReport::Add(const float* interleaved, size_t frames) {
  const auto channels = static_cast<size_t>(channels_);
  const size_t windowSamples = kWindow * channels;
  while (frames > 0) {
    const size_t filled = frames_ % kWindow;
    if (filled == 0 && frames >= kWindowsTogether * kWindow) {
      StretchSums sums[kWindowsTogether] = {};
      sumStretches<kWindowsTogether>(interleaved, windowSamples, windowSamples, sums);
      for (const StretchSums& window : sums) addStretch(window, kWindow);
      interleaved += kWindowsTogether * windowSamples;
      frames -= kWindowsTogether * kWindow;
      continue;
    }
    // A window's first stretch starts from silence, a later one from the window's peak so far.
    const size_t taken = std::min(frames, kWindow - filled);
    const size_t samples = taken * channels;
    StretchSums sums{filled == 0 ? 0.0f : currentWindow_, {}};
    const size_t vectorSamples = samples / kLanes * kLanes;
    sumStretches<1>(interleaved, 0, vectorSamples, &sums);
    for (size_t index = vectorSamples; index < samples; ++index) {
      const float sample = interleaved[index];
      sums.peak = std::max(sums.peak, std::fabs(sample));
      sums.squares[0] += static_cast<double>(sample) * static_cast<double>(sample);
    }
    addStretch(sums, taken);
    interleaved += samples;
    frames -= taken;
  }
}

void SignalReport::addStretch(const StretchSums& sums, size_t frames) {
  float window = sums.peak;
  // A NaN sample counts as full scale: it is a fault the report must not hide. It shows in the
  // sums of squares, which nothing else makes NaN: a square is never negative, so infinities
  // only ever add up to infinity.
  const bool sawNaN = std::isnan(sums.squares[0]) || std::isnan(sums.squares[1]) ||
                      std::isnan(sums.squares[2]) || std::isnan(sums.squares[3]);
  if (sawNaN) window = std::max(window, 1.0f);
  currentWindow_ = window;
  peak_ = std::max(peak_, static_cast<double>(window));
  sumOfSquares_ += (sums.squares[0] + sums.squares[1]) + (sums.squares[2] + sums.squares[3]);
  frames_ += frames;
  const size_t windowIndex = (frames_ - 1) / kWindow;
  if (windowIndex < firstKeptWindow_) return;
  if (windowPeaks_.size() == windowIndex - firstKeptWindow_) windowPeaks_.push_back(0.0f);
  windowPeaks_.back() = window;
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
