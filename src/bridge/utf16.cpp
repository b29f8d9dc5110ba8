#include "bridge/utf16.h"

#include <cstdint>

namespace corvan::bridge {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `text[at]` and advances `at`. An invalid or truncated sequence,
// an overlong form, a surrogate code point or a value above U+10FFFF gives U+FFFD and
// consumes a single byte, so every bad byte is replaced on its own.
char32_t decodeUTF8(std::string_view text, size_t& at) {
  const auto byte = [&](size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  size_t length = 0;
  char32_t point = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    point = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    point = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    point = lead & 0x07;
    minimum = 0x10000;
  } else {
    ++at;
    return kReplacement;
  }
  if (at + length > text.size()) {
    ++at;
    return kReplacement;
  }
  for (size_t next = 1; next < length; ++next) {
    const unsigned char continuation = byte(at + next);
    if ((continuation & 0xC0) != 0x80) {
      ++at;
      return kReplacement;
    }
    point = (point << 6) | (continuation & 0x3F);
  }
  if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    ++at;
    return kReplacement;
  }
  at += length;
  return point;
}

void appendUTF8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (point >> 6)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void putUTF16(vst3::TChar* buffer, size_t units, std::string_view text) noexcept {
  if (buffer == nullptr || units == 0) return;
  const size_t room = units - 1;  // the last unit is kept for the terminator
  size_t written = 0;
  size_t at = 0;
  while (at < text.size() && written < room) {
    const char32_t point = decodeUTF8(text, at);
    if (point < 0x10000) {
      buffer[written++] = static_cast<char16_t>(point);
      continue;
    }
    // A pair that does not fit whole is left out: keeping only its high half would hand the
    // host half a character.
    if (room - written < 2) break;
    const char32_t offset = point - 0x10000;
    buffer[written++] = static_cast<char16_t>(0xD800 + (offset >> 10));
    buffer[written++] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
  }
  buffer[written] = 0;
}

std::string takeUTF16(const vst3::TChar* buffer, size_t units) {
  std::string out;
  if (buffer == nullptr) return out;
  size_t length = 0;
  while (length < units && buffer[length] != 0) ++length;
  out.reserve(length);
  for (size_t at = 0; at < length; ++at) {
    const char16_t unit = buffer[at];
    if (isHighSurrogate(unit) && at + 1 < length && isLowSurrogate(buffer[at + 1])) {
      const char32_t point = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                             (static_cast<char32_t>(buffer[at + 1]) - 0xDC00);
      appendUTF8(out, point);
      ++at;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      appendUTF8(out, kReplacement);
    } else {
      appendUTF8(out, unit);
    }
  }
  return out;
}

}  // namespace corvan::bridge
