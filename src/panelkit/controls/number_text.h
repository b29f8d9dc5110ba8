// Reading a typed value: the number at the start of a text and the unit text after it.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvan::panelkit {

// The length of the longest prefix of `text` that is a number: an optional sign, digits with
// an optional fraction after a point or a comma (or a fraction alone), then an optional
// exponent. 0 when the text does not start with one. A hand-written matcher: typing runs it
// on every parse and a regular-expression engine would buy nothing here.
size_t numberLength(std::string_view text);

// `text` without surrounding white space.
std::string_view trimmed(std::string_view text);

struct splitText {
  std::string_view number;  // empty when the text does not start with a number
  std::string_view unit;    // the rest, trimmed
};
splitText split(std::string_view text);

// ASCII case-insensitive equality, enough for unit names.
bool equalFold(std::string_view a, std::string_view b);

}  // namespace corvan::panelkit
