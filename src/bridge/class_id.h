// Class ids: the MD5 digest of a class identifier with the version and variant bits of a
// name-based UUID, handed to the host as 16 bytes in digest order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace corvan::bridge {

using Digest = std::array<uint8_t, 16>;

// RFC 1321 MD5 of the bytes.
Digest md5(std::string_view bytes);

// The class id of an identifier: md5, then byte 6 = (b & 0x0F) | 0x40 and
// byte 8 = (b & 0x3F) | 0x80.
Digest generateDeterministicUID(std::string_view id);

}  // namespace corvan::bridge
