// The number matcher behind typed values.
#include "panelkit/controls/number_text.h"

namespace corvan::panelkit {

namespace {

// Splits typed text into a leading number and a unit, by hand-written scanning over string views.
// split trims the text, lets numberLength measure the number and trims what remains. The views
// returned point into the caller's characters, so those must outlive them.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

size_t digitsFrom(std::string_view text, size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

}  // namespace

size_t numberLength(std::string_view text) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  if (at < text.size() && isDigit(text[at])) {
    at = digitsFrom(text, at);
    // A separator directly after digits is taken even with no digit behind it, so "3." has length
    // 2.
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) at = digitsFrom(text, at + 1);
  } else if (at + 1 < text.size() && (text[at] == '.' || text[at] == ',') &&
             isDigit(text[at + 1])) {
    at = digitsFrom(text, at + 1);
  } else {
    // A lone sign or separator ends up here, so "-" and "." are not numbers.
    return 0;
  }
  // The exponent counts only when digits follow it; otherwise the match ends before the 'e'.
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    // at moves only once a digit is found: "1e-3" matches 4 characters, "12e" only 2.
    if (exponent < text.size() && isDigit(text[exponent])) at = digitsFrom(text, exponent);
  }
  return at;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

splitText split(std::string_view text) {
  const std::string_view whole = trimmed(text);
  const size_t length = numberLength(whole);
  // With length 0 the number is empty and the whole trimmed text becomes the unit.
  return {whole.substr(0, length), trimmed(whole.substr(length))};
}

bool equalFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace corvan::panelkit
