// The font files and the manifest text that the library carries as constant data, linked in
// from the files themselves at build time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace corvan::fontstore {

// Liberation Sans Regular and Bold, version 2.1.5, byte for byte as Debian ships them.
std::span<const uint8_t> LiberationSansRegular();
std::span<const uint8_t> LiberationSansBold();

// The font manifest in the format ParseManifest reads.
std::string_view ManifestText();

}  // namespace corvan::fontstore
