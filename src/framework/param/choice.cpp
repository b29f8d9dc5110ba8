// List parameters: a stepped parameter whose values are named options.
#include <cctype>
#include <cmath>

#include "errors/format.h"
#include "framework/param/builder.h"

namespace corvan::param {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts keep bytes above 127 from reaching std::tolower as negative values, for which it
    // is undefined.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The result is a view into the caller's text, empty when that is all blanks.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options) {
  if (options.empty()) {
    Builder builder = New(id, name);
    builder.Formatter([](double) { return std::string(); }, nullptr);
    builder.errs.push_back(Errorf("%q: %w", name, ErrNoOptions));
    return builder;
  }
  // Read before options is moved into the shared list below.
  const double first = options.front().Value;
  const double last = options.back().Value;
  const auto count = static_cast<int32_t>(options.size());
  // Both lambdas share one immutable list, which lives as long as either of them.
  auto shared = std::make_shared<const std::vector<ChoiceOption>>(std::move(options));
  FormatFunc format = [shared](double plain) -> std::string {
    for (const ChoiceOption& option : *shared) {
      if (option.Value == plain) return option.Name;
    }
    // Without an exact match the value is truncated to a position: with options 0, 1, 2 a plain
    // 1.7 gives the name at index 1. NaN fails both comparisons below.
    const double index = std::trunc(plain);
    if (index >= 0 && index < static_cast<double>(shared->size())) {
      return (*shared)[static_cast<size_t>(index)].Name;
    }
    return "Unknown";
  };
  // Gives the plain value, which ParseValue then normalizes; the first match in list order wins.
  ParseFunc parse = [shared](std::string_view text) -> Result<double> {
    const std::string_view bare = trimmed(text);
    for (const ChoiceOption& option : *shared) {
      if (equalIgnoringCase(option.Name, text)) return {option.Value, {}};
      for (const std::string& alias : option.Aliases) {
        if (equalIgnoringCase(alias, bare)) return {option.Value, {}};
      }
    }
    return {0, Errorf("%w: %s", ErrUnknownOption, text)};
  };
  Builder builder = New(id, std::move(name));
  // One step fewer than options: three options 0, 1, 2 give StepCount 2, so option 1 normalizes to
  // 0.5.
  builder.Range(first, last).Steps(count - 1).Default(first).AddFlags(IsList);
  builder.Formatter(std::move(format), std::move(parse));
  return builder;
}

}  // namespace corvan::param
