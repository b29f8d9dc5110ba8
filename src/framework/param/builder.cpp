// The parameter builder and its validation.
#include "framework/param/builder.h"

#include <cmath>

#include "errors/format.h"

namespace corvan::param {

// Collects a parameter's settings through chained calls and produces the finished Parameter. A
// setter that refuses a value records an error and keeps the earlier setting, so the chain runs on
// and validate reports the problems together. The default stays in plain units until TryBuild
// normalizes it, so Default may come before Range.
Builder::Builder(uint32_t id, std::string name) : param(std::make_shared<Parameter>()) {
  param->ID = id;
  param->ShortName = name;
  param->Name = std::move(name);
}

Builder New(uint32_t id, std::string name) { return Builder(id, std::move(name)); }

Builder& Builder::Range(double min, double max) {
  param->Min = min;
  param->Max = max;
  return *this;
}

Builder& Builder::Unit(std::string text) {
  param->Unit = std::move(text);
  return *this;
}

Builder& Builder::Default(double plain) {
  if (!std::isfinite(plain)) {
    errs.push_back(Errorf("default value %v: %w", plain, ErrInvalidNumber));
    return *this;
  }
  rawDefault = plain;
  return *this;
}

Builder& Builder::Steps(int32_t count) {
  if (count < 0) {
    errs.push_back(Errorf("step count %d: %w", count, ErrInvalidStepCount));
    return *this;
  }
  param->StepCount = count;
  return *this;
}

Builder& Builder::AddFlags(uint32_t flags) {
  param->Flags |= flags;
  return *this;
}

Builder& Builder::Formatter(FormatFunc format, ParseFunc parse) {
  param->formatFunc_ = std::move(format);
  param->parseFunc_ = std::move(parse);
  return *this;
}

Builder& Builder::Logarithmic(double factor) {
  // NaN compares false with 0, so the sign test alone would let it through.
  if (!std::isfinite(factor) || factor < 0) {
    errs.push_back(Errorf("logarithmic factor %v: %w", factor, ErrInvalidNumber));
    return *this;
  }
  // The scale is always derived from the factor so the two mappings stay each other's inverse.
  param->logarithmicFactor_ = factor;
  // The scale is ln(1 + factor), about 2.303 for a factor of 9; a factor of 0 gives 0.
  param->logarithmicScale_ = factor > 0 ? std::log1p(factor) : 0;
  return *this;
}

Error Builder::validate() const {
  const Parameter& p = *param;
  // Works on a copy, so validating twice does not pile up entries.
  std::vector<Error> entries = errs;
  if (p.Name.empty()) entries.push_back(ErrMissingName);
  if (p.Max <= p.Min) {
    entries.push_back(Errorf("%q: min %v, max %v: %w", p.Name, p.Min, p.Max, ErrInvalidRange));
  }
  // Steps must be one plain unit wide: 0..4 fits 4 steps, 0..1 does not.
  if (p.StepCount > 0 && static_cast<double>(p.StepCount) != p.Max - p.Min) {
    entries.push_back(Errorf("%q: range %v..%v does not span %d steps: %w", p.Name, p.Min, p.Max,
                             p.StepCount, ErrInvalidStepCount));
  }
  if (p.logarithmicFactor_ > 0) {
    if (p.StepCount > 0) {
      entries.push_back(Errorf("%q: logarithmic normalization requires a continuous parameter: %w",
                               p.Name, ErrInvalidStepCount));
    }
    // Finite bounds can still overflow when subtracted, as -1e308 and 1e308 do.
    if (!std::isfinite(p.Max - p.Min)) {
      entries.push_back(Errorf("%q: logarithmic normalization requires a finite range span: %w",
                               p.Name, ErrInvalidRange));
    }
  }
  return Join(entries);
}

Result<std::shared_ptr<Parameter>> Builder::TryBuild() {
  param->DefaultValue = param->Normalize(rawDefault);
  param->SetNormalized(param->DefaultValue);
  // Hands out the builder's own object even beside an error, so later builder calls still change
  // it.
  return {param, validate()};
}

// Drops the validation error; callers that need it use TryBuild.
std::shared_ptr<Parameter> Builder::Build() { return TryBuild().value; }

}  // namespace corvan::param
