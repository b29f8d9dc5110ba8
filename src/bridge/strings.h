// Copies of plug-in side UTF-8 text into the host's fixed character buffers.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvan::bridge {

// Copies `text` into a buffer of `size` bytes, cut so that it never ends inside a multi-byte
// character, and fills the rest with zero bytes. The result is always terminated. A size of
// 0 writes nothing.
void putUTF8(char* buffer, size_t size, std::string_view text) noexcept;

}  // namespace corvan::bridge
