// The formatter behind Sprintf and Errorf.
#include "errors/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace corvan {

namespace {

// Expands a format string against captured arguments. FormatArguments parses each percent
// directive into a Directive and passes it with the next argument to formatOne, which picks a text
// form by verb and kind and then pads it. Mismatches become visible %! markers in the text instead
// of failures. Finite floats go through FormatFloatG, which lets std::to_chars choose the digits
// and then lays them out again. Failures given to %w are also collected, so that Errorf can wrap
// them.
struct Directive {
  bool zeroPad = false;
  bool leftAlign = false;
  int width = 0;
  char verb = 'v';
};

// Width is a minimum counted in bytes: longer text is never cut, and multi-byte characters get
// less fill. Left alignment wins over zero padding.
std::string pad(std::string text, const Directive& directive) {
  if (static_cast<int>(text.size()) >= directive.width) return text;
  const size_t fill = static_cast<size_t>(directive.width) - text.size();
  if (directive.leftAlign) return text + std::string(fill, ' ');
  if (directive.zeroPad) {
    // Zeros go between the sign and the digits, so -42 at width 6 becomes -00042.
    const size_t signLength = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    return text.substr(0, signLength) + std::string(fill, '0') + text.substr(signLength);
  }
  return std::string(fill, ' ') + text;
}

// Kinds other than Signed read unsignedValue, so callers check the kind first. Negative values
// keep a minus sign in hexadecimal too: -255 gives -ff.
std::string integerText(const FormatArgument& argument, int base, bool upper) {
  char buffer[72];
  std::to_chars_result result{};
  if (argument.kind == FormatArgument::Kind::Signed) {
    result = std::to_chars(buffer, buffer + sizeof(buffer), argument.signedValue, base);
  } else {
    result = std::to_chars(buffer, buffer + sizeof(buffer), argument.unsignedValue, base);
  }
  std::string text(buffer, result.ptr);
  if (upper) {
    // std::to_chars writes lowercase digits only, so uppercase hexadecimal is made here.
    for (char& c : text) {
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

bool isInteger(const FormatArgument& argument) {
  return argument.kind == FormatArgument::Kind::Signed ||
         argument.kind == FormatArgument::Kind::Unsigned;
}

bool isFloat(const FormatArgument& argument) {
  return argument.kind == FormatArgument::Kind::Float32 ||
         argument.kind == FormatArgument::Kind::Float64;
}

// The default textual form of any argument.
std::string defaultText(const FormatArgument& argument) {
  switch (argument.kind) {
    case FormatArgument::Kind::Signed:
    case FormatArgument::Kind::Unsigned:
      return integerText(argument, 10, false);
    case FormatArgument::Kind::Float32:
      // The float was widened to double when captured. The flag narrows it again, so 0.1f prints
      // 0.1 and not 0.10000000149011612.
      return FormatShortestFloat(argument.floatValue, true);
    case FormatArgument::Kind::Float64:
      return FormatShortestFloat(argument.floatValue, false);
    case FormatArgument::Kind::Bool:
      return argument.unsignedValue ? "true" : "false";
    case FormatArgument::Kind::Text:
      return std::string(argument.text);
    case FormatArgument::Kind::Failure:
      return *argument.error ? argument.error->Text() : "<nil>";
  }
  return {};
}

// Shows the value beside the verb that could not take it: %d with the text abc gives %!d(abc).
// Width and flags are not applied.
std::string badVerb(char verb, const FormatArgument& argument) {
  return std::string("%!") + verb + "(" + defaultText(argument) + ")";
}

std::string formatOne(const Directive& directive, const FormatArgument& argument) {
  switch (directive.verb) {
    case 'v':
    // Prints exactly as %v does; FormatArguments does the collecting for wrapping.
    case 'w':
      return pad(defaultText(argument), directive);
    case 'd':
      return isInteger(argument) ? pad(integerText(argument, 10, false), directive)
                                 : badVerb('d', argument);
    case 'x':
    case 'X':
      return isInteger(argument) ? pad(integerText(argument, 16, directive.verb == 'X'), directive)
                                 : badVerb(directive.verb, argument);
    case 'g':
      return isFloat(argument) ? pad(defaultText(argument), directive) : badVerb('g', argument);
    case 's':
      return (isInteger(argument) || isFloat(argument)) ? badVerb('s', argument)
                                                        : pad(defaultText(argument), directive);
    case 'q':
      // Quoting comes before padding, so the fill stays outside the quotes.
      return argument.kind == FormatArgument::Kind::Text ||
                     argument.kind == FormatArgument::Kind::Failure
                 ? pad(QuoteString(defaultText(argument)), directive)
                 : badVerb('q', argument);
    default:
      return badVerb(directive.verb, argument);
  }
}

// Length of the valid UTF-8 sequence at `text[index]`, or 0 when it is not one.
size_t utf8SequenceLength(std::string_view text, size_t index) {
  const auto lead = static_cast<unsigned char>(text[index]);
  size_t length = 0;
  uint32_t minimum = 0;
  uint32_t codePoint = 0;
  // Leads C0 and C1 are left out because they could only begin overlong forms. ASCII and stray
  // continuation bytes fall through to 0, so the caller handles ASCII itself.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (index + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[index + i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  // Rejects overlong forms, such as E0 80 80, which decodes to 0, and values past the Unicode
  // range, such as F4 90 80 80.
  if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return length;
}

}  // namespace

std::string FormatFloatG(double value, int significantDigits, bool singlePrecision) {
  // NaN and infinities leave early because the parsing below relies on an exponent part.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  char buffer[64];
  std::to_chars_result result{};
  if (significantDigits < 0) {
    result =
        singlePrecision
            ? std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value),
                            std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
  } else {
    // The exact binary value rounded to the digit count, halves to even.
    const int precision = significantDigits > 0 ? significantDigits - 1 : 0;
    // Narrowing first makes the digits those of the single-precision value.
    const double exact = singlePrecision ? static_cast<double>(static_cast<float>(value)) : value;
    result = std::to_chars(buffer, buffer + sizeof(buffer), exact, std::chars_format::scientific,
                           precision);
  }
  const std::string scientific(buffer, result.ptr);
  // scientific is [-]d[.ddd]e±XX: split it into sign, digits and decimal exponent.
  const size_t exponentAt = scientific.find('e');
  std::string mantissa = scientific.substr(0, exponentAt);
  const int exponent = std::stoi(scientific.substr(exponentAt + 1));
  std::string sign;
  if (mantissa[0] == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  // With the point removed, the value is the first digit, a point and the rest, times ten to the
  // exponent.
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // A request for 0 digits counts as 1. In the shortest form 100000 stays plain, while 1000000 has
  // exponent 6 and becomes 1e+06.
  const int exponentLimit = significantDigits < 0 ? 6 : std::max(significantDigits, 1);
  if (exponent < -4 || exponent >= exponentLimit) {
    std::string text = sign + digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    text += exponent < 0 ? "e-" : "e+";
    // Keeps at least two exponent digits.
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
  }
  if (exponent < 0) {
    // For 0.00025 the digits are 25 and the exponent is -4, so three zeros follow the point.
    return sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  const auto integerDigits = static_cast<size_t>(exponent + 1);
  // Zeros refill the integer part: 1200 has digits 12 and exponent 3, so two are added.
  if (digits.size() <= integerDigits) {
    return sign + digits + std::string(integerDigits - digits.size(), '0');
  }
  return sign + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

std::string FormatShortestFloat(double value, bool singlePrecision) {
  return FormatFloatG(value, -1, singlePrecision);
}

std::string QuoteString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  // The step varies: a valid multi-byte sequence is copied whole, while an invalid byte is escaped
  // alone and scanning resumes at the next one.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t length = utf8SequenceLength(text, i);
      if (length == 0) {
        quoted += "\\x";
        quoted += kHex[c >> 4];
        quoted += kHex[c & 0xF];
        ++i;
      } else {
        quoted.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\a':
        quoted += "\\a";
        break;
      case '\b':
        quoted += "\\b";
        break;
      case '\f':
        quoted += "\\f";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\v':
        quoted += "\\v";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          quoted += "\\x";
          quoted += kHex[c >> 4];
          quoted += kHex[c & 0xF];
        } else {
          quoted += static_cast<char>(c);
        }
    }
    ++i;
  }
  quoted += '"';
  return quoted;
}

Formatted FormatArguments(std::string_view format, const std::vector<FormatArgument>& arguments) {
  Formatted formatted;
  // Advances only when a directive takes an argument, so %% and a missing argument leave it alone.
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      formatted.text += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      formatted.text += '%';
      ++i;
      continue;
    }
    Directive directive;
    size_t at = i + 1;
    // Leading zeros are flags, not width digits: in %08X the 0 sets zeroPad and the 8 becomes the
    // width.
    for (; at < format.size() && (format[at] == '0' || format[at] == '-'); ++at) {
      if (format[at] == '0') directive.zeroPad = true;
      if (format[at] == '-') directive.leftAlign = true;
    }
    for (; at < format.size() && format[at] >= '0' && format[at] <= '9'; ++at) {
      directive.width = directive.width * 10 + (format[at] - '0');
    }
    if (at >= format.size()) {
      formatted.text += "%!(NOVERB)";
      break;
    }
    directive.verb = format[at];
    // Moves to the verb; the loop's own increment then steps past it.
    i = at;
    if (next >= arguments.size()) {
      formatted.text += std::string("%!") + directive.verb + "(MISSING)";
      continue;
    }
    const FormatArgument& argument = arguments[next++];
    formatted.text += formatOne(directive, argument);
    // An empty error under %w prints <nil> but is not collected, so a success never appears among
    // the wrapped errors.
    if (directive.verb == 'w' && argument.kind == FormatArgument::Kind::Failure &&
        *argument.error) {
      formatted.wrapped.push_back(*argument.error);
    }
  }
  // Unused arguments are listed at the end: the format "a" with 1 and 2 gives a%!(EXTRA 1, 2).
  if (next < arguments.size()) {
    formatted.text += "%!(EXTRA ";
    for (size_t extra = next; extra < arguments.size(); ++extra) {
      if (extra > next) formatted.text += ", ";
      formatted.text += defaultText(arguments[extra]);
    }
    formatted.text += ")";
  }
  return formatted;
}

}  // namespace corvan
