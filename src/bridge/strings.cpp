// UTF-8 and UTF-16 copies between plug-in text and the host's fixed character buffers.
#include "bridge/strings.h"

#include <cstring>

namespace corvan::bridge {

void putUTF8(char* buffer, size_t size, std::string_view text) noexcept {
  if (buffer == nullptr || size == 0) return;
  size_t cut = text.size();
  if (cut > size - 1) {
    cut = size - 1;
    // Back off continuation bytes (10xxxxxx) so the character they belong to is left out.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  std::memcpy(buffer, text.data(), cut);
  std::memset(buffer + cut, 0, size - cut);
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `at`, advancing it; a malformed sequence (bad lead byte,
// missing continuation, overlong form, surrogate or out-of-range value) yields U+FFFD and
// consumes one byte.
char32_t decodeUTF8(std::string_view text, size_t& at) {
  auto byte = [&](size_t index) { return static_cast<unsigned char>(text[index]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    ++at;
    return kReplacement;
  }
  if (at + length > text.size()) {
    ++at;
    return kReplacement;
  }
  for (size_t index = 1; index < length; ++index) {
    if ((byte(at + index) & 0xC0) != 0x80) {
      ++at;
      return kReplacement;
    }
    value = (value << 6) | (byte(at + index) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++at;
    return kReplacement;
  }
  at += length;
  return value;
}

void appendUTF8(std::string& out, char32_t value) {
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0 | (value >> 6));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    out += static_cast<char>(0xE0 | (value >> 12));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (value >> 18));
    out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  }
}

}  // namespace

void putUTF16(char16_t* buffer, size_t size, std::string_view text) noexcept {
  if (buffer == nullptr || size == 0) return;
  size_t limit = size - 1;
  size_t written = 0;
  size_t at = 0;
  while (at < text.size() && written < limit) {
    char32_t value = decodeUTF8(text, at);
    if (value < 0x10000) {
      buffer[written++] = static_cast<char16_t>(value);
    } else {
      // A pair that does not fit whole is left out, so no high surrogate ends the text.
      if (written + 2 > limit) break;
      value -= 0x10000;
      buffer[written++] = static_cast<char16_t>(0xD800 + (value >> 10));
      buffer[written++] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    }
  }
  buffer[written] = 0;
}

std::string takeUTF16(const char16_t* buffer, size_t size) {
  std::string text;
  if (buffer == nullptr) return text;
  size_t length = 0;
  while (length < size && buffer[length] != 0) ++length;
  for (size_t at = 0; at < length; ++at) {
    char32_t unit = buffer[at];
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < length && buffer[at + 1] >= 0xDC00 &&
        buffer[at + 1] <= 0xDFFF) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (buffer[at + 1] - 0xDC00);
      ++at;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      unit = kReplacement;
    }
    appendUTF8(text, unit);
  }
  return text;
}

}  // namespace corvan::bridge
