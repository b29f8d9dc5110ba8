// Sprintf and Errorf: message formatting with the verbs the framework's messages use.
//   %d decimal integer   %s string (an error's text, a bool's word)   %q quoted string
//   %v default form      %w wrapped error's text (the error stays testable with Is)
//   %g shortest float    %X/%x hexadecimal, with an optional 0 flag and width (%08X)
// A missing argument prints "%!v(MISSING)", an unknown verb "%!c(...)", as in the message
// style the texts were written for.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "errors/error.h"

namespace corvan {

// One formatted argument, captured by value so the formatter itself is not a template.
struct FormatArgument {
  enum class Kind { Signed, Unsigned, Float32, Float64, Bool, Text, Failure };
  Kind kind = Kind::Signed;
  int64_t signedValue = 0;
  uint64_t unsignedValue = 0;
  double floatValue = 0;
  std::string_view text;
  const Error* error = nullptr;

  template <typename T>
  static FormatArgument From(const T& value) {
    FormatArgument argument;
    if constexpr (std::is_same_v<T, bool>) {
      argument.kind = Kind::Bool;
      argument.unsignedValue = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<T>) {
      return From(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, char>) {
      argument.kind = Kind::Signed;
      argument.signedValue = value;
    } else if constexpr (std::signed_integral<T>) {
      argument.kind = Kind::Signed;
      argument.signedValue = value;
    } else if constexpr (std::unsigned_integral<T>) {
      argument.kind = Kind::Unsigned;
      argument.unsignedValue = value;
    } else if constexpr (std::is_same_v<T, float>) {
      argument.kind = Kind::Float32;
      argument.floatValue = value;
    } else if constexpr (std::is_floating_point_v<T>) {
      argument.kind = Kind::Float64;
      argument.floatValue = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, Error>) {
      argument.kind = Kind::Failure;
      argument.error = &value;
    } else {
      static_assert(std::is_convertible_v<const T&, std::string_view>,
                    "unsupported format argument");
      argument.kind = Kind::Text;
      argument.text = std::string_view(value);
    }
    return argument;
  }
};

struct Formatted {
  std::string text;
  std::vector<Error> wrapped;  // every %w argument that was a failure, in order
};

Formatted FormatArguments(std::string_view format, const std::vector<FormatArgument>& arguments);

// A float in the %g layout: `significantDigits` digits (or, when negative, the fewest digits
// that read back as the same value at the given precision), trailing zeros removed, in
// exponent form ("1e+06", "2.5e-05") when the decimal exponent is below -4 or at least the
// digit count (6 for the shortest form), plain decimals otherwise; "+Inf", "-Inf" and "NaN"
// for the special values.
std::string FormatFloatG(double value, int significantDigits, bool singlePrecision);

// The shortest form: FormatFloatG(value, -1, singlePrecision), which %g and %v print.
std::string FormatShortestFloat(double value, bool singlePrecision);

// A double-quoted string with escapes for quotes, backslashes, control characters and
// invalid UTF-8.
std::string QuoteString(std::string_view text);

template <typename... Arguments>
std::string Sprintf(std::string_view format, const Arguments&... arguments) {
  return FormatArguments(format, {FormatArgument::From(arguments)...}).text;
}

template <typename... Arguments>
Error Errorf(std::string_view format, const Arguments&... arguments) {
  Formatted formatted = FormatArguments(format, {FormatArgument::From(arguments)...});
  return Error::Wrap(std::move(formatted.text), std::move(formatted.wrapped));
}

}  // namespace corvan
