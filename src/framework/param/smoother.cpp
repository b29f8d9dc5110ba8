// Value ramps for parameters.
#include "framework/param/smoother.h"

#include <cmath>

namespace corvan::param {

Smoother::Smoother(SmoothingType type, double rate, double threshold)
    : smoothingType_(type), rate_(rate), threshold_(threshold) {}

void Smoother::SetTarget(double target) {
  if (!std::isfinite(target)) return;
  // Measured from the last accepted target, so small changes add up: with threshold 0.1 and target
  // 0, 0.06 is dropped but 0.12 accepted.
  if (threshold_.load() > std::fabs(target - target_.load())) return;
  target_.store(target);
  smoothing_.store(true);
}

void Smoother::Reset(double value) {
  target_.store(value);
  current_.store(value);
  ackTarget_ = value;
  stepsLeft_ = 0;
  smoothing_.store(false);
}

void Smoother::startRamp() {
  ackTarget_ = target_.load();
  activeMode_ = smoothingType_.load();
  const double current = current_.load();
  // At least one step, so the divisions below never see zero: a rate of 0.4 rounds to 0 and
  // becomes 1.
  const double steps = std::fmax(1.0, std::round(rate_.load()));
  stepsLeft_ = static_cast<int64_t>(steps);
  step_ = (ackTarget_ - current) / steps;
  // A logarithmic ramp needs both ends on the same side of zero; otherwise it runs linearly.
  if (activeMode_ == LogarithmicSmoothing && current * ackTarget_ > 0) {
    logCurrent_ = std::log(std::fabs(current));
    logTarget_ = std::log(std::fabs(ackTarget_));
    logStep_ = (logTarget_ - logCurrent_) / steps;
  } else if (activeMode_ == LogarithmicSmoothing) {
    activeMode_ = LinearSmoothing;
  }
}

double Smoother::Next() {
  // The flag is cleared before the target is read, so a target set meanwhile raises it again and
  // the next call restarts the ramp.
  if (smoothing_.exchange(false)) startRamp();
  double current = current_.load();
  if (current == ackTarget_) return current;
  switch (activeMode_) {
    case ExponentialSmoothing: {
      const double fraction = std::fmin(std::fmax(rate_.load(), 0.0), 1.0);
      current += (ackTarget_ - current) * fraction;
      // Without this snap the value would only creep closer: from 0 to 1 at rate 0.5 with
      // threshold 0.01, the seventh step leaves 0.0078 and lands on 1.
      if (std::fabs(ackTarget_ - current) <= std::fabs(threshold_.load()) || fraction == 1.0) {
        current = ackTarget_;
      }
      break;
    }
    case LogarithmicSmoothing:
      logCurrent_ += logStep_;
      // The logarithms were taken of magnitudes, so the sign comes back from the target.
      current = std::copysign(std::exp(logCurrent_), ackTarget_);
      if (--stepsLeft_ <= 0) current = ackTarget_;
      break;
    case LinearSmoothing:
    default:
      current += step_;
      if (--stepsLeft_ <= 0) current = ackTarget_;
      break;
  }
  current_.store(current);
  return current;
}

}  // namespace corvan::param
