// UTF-8 decoding (strict: overlong forms, surrogates and truncated sequences are invalid)
// and Latin-1 conversions.
#include "native/text_encoding.h"

#include <cstdint>

namespace corvan::native {

namespace {
// Decodes UTF-8 into code points and converts between UTF-8 and Latin-1. Both toLatin1 and
// fitsLatin1 work on the output of decodeUTF8, so they agree on malformed input: the replacement
// character lies above 255, which gives '?' in one and false in the other. latin1ToUTF8 goes byte
// by byte and accepts any byte value.
constexpr char32_t replacement = 0xFFFD;
}  // namespace

std::vector<char32_t> decodeUTF8(std::string_view text) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1Fu;
      // The smallest value that needs two bytes: C0 80 decodes to 0, falls below it and is
      // rejected as overlong.
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0Fu;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07u;
      minimum = 0x10000;
    } else {
      out.push_back(replacement);
      ++i;
      continue;
    }
    size_t taken = 1;
    // Stops at the end of the text or at a byte that does not continue the sequence, leaving taken
    // below length. A final E2 82 stops at 2 of 3 and yields two replacements, one per byte.
    while (taken < length && i + taken < text.size() &&
           (static_cast<uint8_t>(text[i + taken]) & 0xC0) == 0x80) {
      value = (value << 6) | (static_cast<uint8_t>(text[i + taken]) & 0x3Fu);
      ++taken;
    }
    if (taken < length || value < minimum || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      // The bad lead byte alone is replaced; decoding resumes right after it.
      out.push_back(replacement);
      ++i;
      continue;
    }
    out.push_back(value);
    i += length;
  }
  return out;
}

std::string toLatin1(std::string_view utf8) {
  std::string out;
  for (char32_t c : decodeUTF8(utf8)) out.push_back(c < 256 ? static_cast<char>(c) : '?');
  return out;
}

bool fitsLatin1(std::string_view utf8) {
  for (char32_t c : decodeUTF8(utf8)) {
    if (c >= 256) return false;
  }
  return true;
}

std::string latin1ToUTF8(std::string_view latin1) {
  std::string out;
  for (char byte : latin1) {
    const auto c = static_cast<uint8_t>(byte);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // 0xE9 gives 0xC3 here and 0xA9 below.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace corvan::native
