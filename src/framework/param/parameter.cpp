// Normalization, value access and text conversion of a parameter.
#include "framework/param/parameter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

#include "errors/format.h"
#include "framework/param/smoother.h"

namespace corvan::param {

const Error ErrInvalidNumber = Error::New("invalid number");
const Error ErrUnknownOption = Error::New("unknown option");
const Error ErrMissingName = Error::New("parameter name must not be empty");
const Error ErrInvalidRange = Error::New("parameter max must be greater than min");
const Error ErrInvalidStepCount = Error::New("invalid step count");
const Error ErrNoOptions = Error::New("choice parameter requires at least one option");
const Error ErrDuplicateID = Error::New("parameter ID already registered");

namespace {

// 2^-52: factors at or below it are treated as linear, where ln(1 + u*f)/ln(1 + f) would only
// amplify rounding noise.
constexpr double kLogarithmicEpsilon = 2.220446049250313e-16;

double clampUnit(double value) { return std::clamp(value, 0.0, 1.0); }

bool isFinite(double value) { return std::isfinite(value); }

}  // namespace

double Parameter::Normalize(double plain) const {
  if (std::isnan(plain)) return 0;
  if (StepCount > 0) return clampUnit((plain - Min) / static_cast<double>(StepCount));
  if (Max <= Min) return 0;
  const double unit = clampUnit((plain - Min) / (Max - Min));
  if (logarithmicFactor_ > kLogarithmicEpsilon && unit > 0 && unit < 1) {
    return std::log1p(unit * logarithmicFactor_) / logarithmicScale_;
  }
  return unit;
}

double Parameter::denormalizeMapped(double normalized) const {
  if (StepCount > 0) {
    // std::round rounds halves away from zero: with 3 steps, 0.5 gives step 2.
    return std::round(static_cast<double>(StepCount) * normalized) + Min;
  }
  if (normalized == 0) return Min;
  if (normalized == 1) return Max;
  if (logarithmicFactor_ > kLogarithmicEpsilon) {
    normalized = clampUnit(std::expm1(normalized * logarithmicScale_) / logarithmicFactor_);
  }
  return std::min(normalized * (Max - Min) + Min, Max);
}

// Acquire/release: the value is one self-contained word, so readers need only see a whole,
// published value; a full fence on every automation point would buy nothing.
void Parameter::feedSmoother(Smoother& smoother, double normalized) const {
  smoother.SetTarget(Denormalize(normalized));
}

void Parameter::SetPlain(double plain) {
  if (!isFinite(plain)) return;
  SetNormalized(Normalize(plain));
}

std::string Parameter::FormatValue(double normalized) const {
  const double plain = Denormalize(normalized);
  if (formatFunc_) return formatFunc_(plain);
  char buffer[400];
  const int decimals = StepCount > 0 ? 0 : 2;
  const auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), plain, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return {};
  return std::string(buffer, result.ptr);
}

Result<double> Parameter::ParseValue(std::string_view text) const {
  if (parseFunc_) {
    auto [plain, err] = parseFunc_(text);
    if (err) return {0, err};
    return {Normalize(plain), {}};
  }
  // The whole text must be one number. from_chars takes no blanks and no leading '+'; one '+'
  // directly before the digits is accepted by hand, like the platform's decimal conversion.
  std::string_view digits = text;
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '+' && digits[1] != '-') {
    digits.remove_prefix(1);
  }
  double plain = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), plain,
                                      std::chars_format::general);
  if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
    return {0, Errorf("parse %q: %w", text, ErrInvalidNumber)};
  }
  return {Normalize(plain), {}};
}

}  // namespace corvan::param
