// Views of the bytes that the build links in with `.incbin` (cmake/CorvanEmbed.cmake).
#include "panelkit/fontstore/embedded.h"

extern "C" {
// No array has a bound here, so each length comes from its own size symbol; C linkage keeps the
// names unmangled for the linker.
extern const unsigned char corvan_font_regular_data[];
extern const unsigned long long corvan_font_regular_size;
extern const unsigned char corvan_font_bold_data[];
extern const unsigned long long corvan_font_bold_size;
extern const unsigned char corvan_font_manifest_data[];
extern const unsigned long long corvan_font_manifest_size;
}

namespace corvan::fontstore {

std::span<const uint8_t> LiberationSansRegular() {
  return {corvan_font_regular_data, static_cast<size_t>(corvan_font_regular_size)};
}

std::span<const uint8_t> LiberationSansBold() {
  return {corvan_font_bold_data, static_cast<size_t>(corvan_font_bold_size)};
}

// Unsigned bytes may be read through a char pointer, and the explicit length means no terminator
// is needed.
std::string_view ManifestText() {
  return {reinterpret_cast<const char*>(corvan_font_manifest_data),
          static_cast<size_t>(corvan_font_manifest_size)};
}

}  // namespace corvan::fontstore
