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

}  // namespace corvan::bridge
