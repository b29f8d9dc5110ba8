// The few text conversions the clipboard needs: UTF-8 decoding and Latin-1 both ways.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvan::native {

// The characters of a UTF-8 text; an invalid byte reads as U+FFFD.
std::vector<char32_t> decodeUTF8(std::string_view text);
// One byte per character: its code below 256, else '?'.
std::string toLatin1(std::string_view utf8);
// True when every character of the UTF-8 text is below 256.
bool fitsLatin1(std::string_view utf8);
// Latin-1 bytes re-encoded as UTF-8.
std::string latin1ToUTF8(std::string_view latin1);

}  // namespace corvan::native
