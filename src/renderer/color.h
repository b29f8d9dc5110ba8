// The colour every drawing operation takes: 8-bit RGBA with straight alpha.
#pragma once

#include <cstdint>

namespace corvan::renderer {

struct Color {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  uint8_t A = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color Black{0, 0, 0, 255};
inline constexpr Color White{255, 255, 255, 255};

}  // namespace corvan::renderer
