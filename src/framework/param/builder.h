// Declaring parameters: a fluent builder whose steps record their own errors, validated as a
// whole at build time, and the builder for list (choice) parameters.
//
//   auto t60 = param::New(0, "T60").Range(10, 5000).Default(500).Unit("ms").Build();
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "errors/error.h"
#include "framework/param/parameter.h"

namespace corvan::param {

struct ChoiceOption {
  double Value = 0;  // the plain value that selects the option
  std::string Name;
  std::vector<std::string> Aliases;  // also accepted when parsing, compared trimmed
};

class Builder {
 public:
  Builder(uint32_t id, std::string name);

  // Sets Min and Max; they are checked at build time.
  Builder& Range(double min, double max);
  Builder& Unit(std::string text);
  // The default as a plain value; NaN or an infinity records "default value %v: %w".
  Builder& Default(double plain);
  // A negative count records "step count %d: %w" and leaves StepCount as it was.
  Builder& Steps(int32_t count);
  Builder& AddFlags(uint32_t flags);
  // Either function may be empty.
  Builder& Formatter(FormatFunc format, ParseFunc parse);
  // Selects the logarithmic mapping u -> ln(1 + u*factor) / ln(1 + factor), which spreads the
  // lower end of the range over more of the normalized scale. A factor of 0 keeps the linear
  // mapping; a negative or non-finite factor records "logarithmic factor %v: %w".
  Builder& Logarithmic(double factor);

  // Normalizes the default, starts the value there and validates. The parameter is returned
  // even when the error is set.
  Result<std::shared_ptr<Parameter>> TryBuild();
  // TryBuild without its error: an invalid declaration still gives a usable parameter.
  std::shared_ptr<Parameter> Build();

 private:
  friend Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options);
  Error validate() const;

  std::shared_ptr<Parameter> param;
  double rawDefault = 0;
  std::vector<Error> errs;
};

Builder New(uint32_t id, std::string name);

// A stepped list parameter over `options`, which are expected to carry the values
// 0, 1, ... count - 1 in order.
Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options);

}  // namespace corvan::param
