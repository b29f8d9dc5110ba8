// An optional ramp attached to a parameter: the parameter feeds it every new plain value, and
// whoever owns it advances it per sample on the audio thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace corvan::param {

enum SmoothingType : int32_t {
  LinearSmoothing = 0,
  ExponentialSmoothing = 1,
  LogarithmicSmoothing = 2,
};

class Smoother {
 public:
  // `rate` is the fraction of the distance covered per step for exponential smoothing and the
  // number of steps a linear or logarithmic ramp takes; `threshold` is the smallest change of
  // target that starts a new ramp.
  Smoother(SmoothingType type, double rate, double threshold);

  // [any thread] NaN, infinities and changes smaller than the threshold are ignored. The target
  // is stored before the pending flag is raised, so a reader that sees the flag sees the target.
  void SetTarget(double target);

  // [audio thread] Starts the value at `value` with no ramp pending.
  void Reset(double value);
  // [audio thread] The next value of the ramp.
  double Next();

  double Target() const { return target_.load(); }
  double Current() const { return current_.load(); }
  bool IsSmoothing() const { return smoothing_.load(); }

 private:
  void startRamp();

  std::atomic<SmoothingType> smoothingType_;
  std::atomic<double> target_{0};
  std::atomic<double> current_{0};
  std::atomic<double> rate_;
  std::atomic<double> threshold_;
  std::atomic<bool> smoothing_{false};
  // The ramp in progress; touched only by the thread that calls Next.
  double ackTarget_ = 0;
  SmoothingType activeMode_ = LinearSmoothing;
  double step_ = 0;
  double logCurrent_ = 0;
  double logTarget_ = 0;
  double logStep_ = 0;
  int64_t stepsLeft_ = 0;
};

}  // namespace corvan::param
