// Copies of plug-in side UTF-8 text into the host's fixed character buffers, and back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvan::bridge {

// Copies `text` into a buffer of `size` bytes, cut so that it never ends inside a multi-byte
// character, and fills the rest with zero bytes. The result is always terminated. A size of
// 0 writes nothing.
void putUTF8(char* buffer, size_t size, std::string_view text) noexcept;

// Converts `text` to UTF-16 (invalid UTF-8 bytes become U+FFFD) and copies at most size - 1
// units, one less when the last kept unit would be a high surrogate, then a 0 unit. Units
// after the terminator are left as they were. A size of 0 or 1 copies no unit.
void putUTF16(char16_t* buffer, size_t size, std::string_view text) noexcept;

// The text up to the first 0 unit or `size` units, unpaired surrogates becoming U+FFFD.
std::string takeUTF16(const char16_t* buffer, size_t size);

}  // namespace corvan::bridge
