// Conversions between the plug-in side's UTF-8 text and the host's UTF-16 buffers (String128
// and the like). Both directions replace what is not valid text with U+FFFD instead of
// failing, and a copy into a host buffer never splits a surrogate pair.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vst3/base.h"

namespace corvan::bridge {

// Copies `text` into `buffer` of `units` UTF-16 units: at most units - 1 units followed by a 0
// unit, one unit less when the cut would leave a high surrogate without its partner. Units
// after the terminator are left as they were. Invalid UTF-8 bytes become U+FFFD, one per
// byte. A null buffer or a size of 0 writes nothing. Never allocates.
void putUTF16(vst3::TChar* buffer, size_t units, std::string_view text) noexcept;

// The text of `buffer`: up to its first 0 unit, or all `units` units when it has none. Unpaired
// surrogates become U+FFFD. A null buffer gives the empty text.
std::string takeUTF16(const vst3::TChar* buffer, size_t units);

// The host-buffer forms: a String128 of 128 units.
inline void copyStringToTChar(vst3::TChar* string128, std::string_view text) noexcept {
  putUTF16(string128, 128, text);
}
inline std::string stringFromTChar(const vst3::TChar* string128) {
  return takeUTF16(string128, 128);
}

}  // namespace corvan::bridge
