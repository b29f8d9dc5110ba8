// One automatable parameter: its description, its current value as a normalized number in one
// atomic word, and the mappings between normalized and plain values.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "errors/error.h"

namespace corvan::param {

// Flag bits; the values are the host's parameter-info flags and go to the host unchanged.
inline constexpr uint32_t CanAutomate = 1;
inline constexpr uint32_t IsReadOnly = 2;
inline constexpr uint32_t IsWrapAround = 4;
inline constexpr uint32_t IsList = 8;
inline constexpr uint32_t IsHidden = 16;
inline constexpr uint32_t IsProgramChange = 0x8000;
inline constexpr uint32_t IsBypass = 0x10000;

extern const Error ErrInvalidNumber;     // "invalid number"
extern const Error ErrUnknownOption;     // "unknown option"
extern const Error ErrMissingName;       // "parameter name must not be empty"
extern const Error ErrInvalidRange;      // "parameter max must be greater than min"
extern const Error ErrInvalidStepCount;  // "invalid step count"
extern const Error ErrNoOptions;         // "choice parameter requires at least one option"
extern const Error ErrDuplicateID;       // "parameter ID already registered"

// Custom text conversions of plain values.
using FormatFunc = std::function<std::string(double plain)>;
using ParseFunc = std::function<Result<double>(std::string_view text)>;

class Smoother;

// Shared by reference (registry, processor, program bank, editor) through std::shared_ptr and
// alive as long as its processor. The public description fields are written only by the
// Builder and are read-only once built; only the value and the smoother pointer change later.
class Parameter {
 public:
  uint32_t ID = 0;
  std::string Name;
  std::string ShortName;
  std::string Unit;         // shown after the value ("ms", "%"), empty if none
  double Min = 0;           // plain value at normalized 0
  double Max = 1;           // plain value at normalized 1
  double DefaultValue = 0;  // normalized
  int32_t StepCount = 0;    // 0: continuous; n > 0: n + 1 discrete values
  uint32_t Flags = CanAutomate;
  int32_t UnitID = 0;  // the host's parameter group; always the root unit here

  Parameter() = default;
  Parameter(const Parameter&) = delete;
  Parameter& operator=(const Parameter&) = delete;

  double Normalize(double plain) const;
  // NaN counts as 0; other values are clamped to [0, 1] first. Inline for the linear mapping of
  // a continuous parameter: the audio thread converts every automation point it is given.
  double Denormalize(double normalized) const {
    if (std::isnan(normalized)) normalized = 0;
    normalized = std::clamp(normalized, 0.0, 1.0);
    if (StepCount <= 0 && logarithmicFactor_ <= 0) return normalized * (Max - Min) + Min;
    return denormalizeMapped(normalized);
  }

  // [any thread, lock-free] The current value; the last writer wins. Inline, with
  // SetNormalized: the audio thread reads the values every block and writes every
  // automation point.
  double GetNormalized() const {
    return std::bit_cast<double>(value_.load(std::memory_order_acquire));
  }
  double GetPlain() const { return Denormalize(GetNormalized()); }
  // NaN and infinities are ignored; other values are clamped to [0, 1].
  void SetNormalized(double value) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.0, 1.0);
    value_.store(std::bit_cast<uint64_t>(value), std::memory_order_release);
    if (Smoother* smoother = smoother_.load()) feedSmoother(*smoother, value);
  }
  void SetPlain(double plain);

  std::string FormatValue(double normalized) const;
  Result<double> ParseValue(std::string_view text) const;

  // The smoother fed on every value change, or null. The caller keeps it alive while it is
  // attached (in practice: as long as the processor).
  void AttachSmoother(Smoother* smoother) { smoother_.store(smoother); }
  Smoother* AttachedSmoother() const { return smoother_.load(); }

  double LogarithmicFactor() const { return logarithmicFactor_; }
  double LogarithmicScale() const { return logarithmicScale_; }

 private:
  friend class Builder;

  void feedSmoother(Smoother& smoother, double normalized) const;
  // Denormalize of a value in [0, 1] for a stepped or logarithmic parameter.
  double denormalizeMapped(double unit) const;

  std::atomic<uint64_t> value_{0};  // IEEE-754 bits of the normalized value
  std::atomic<Smoother*> smoother_{nullptr};
  double logarithmicFactor_ = 0;  // > 0 selects the logarithmic mapping
  double logarithmicScale_ = 0;   // ln(1 + factor), set together with the factor
  FormatFunc formatFunc_;
  ParseFunc parseFunc_;
};

}  // namespace corvan::param
