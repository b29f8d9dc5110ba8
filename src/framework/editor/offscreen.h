// A window system of this framework's own beside the hosts' ones: an editor attached under
// OffscreenPlatform opens no window and needs no display server; it paints as usual and hands
// every frame it presents to the host. A host tool uses it to take a picture of exactly what
// the editor paints. Declarations only, with a plain C layout, so a host that knows nothing
// of the framework can fill them in.
#pragma once

#include <cstdint>

namespace corvan::plugin {

// The platform type a host passes to isPlatformTypeSupported and attached.
inline constexpr const char* OffscreenPlatform = "CorvanOffscreenRGBA";

inline constexpr uint32_t OffscreenTargetVersion = 1;

// Called with every presented frame: `rgba` holds `height` rows of `stride` bytes, 8-bit R, G,
// B, A per pixel. The pixels are the editor's and valid only during the call.
using OffscreenPresent = void (*)(void* context, const uint8_t* rgba, int32_t width, int32_t height,
                                  int32_t stride);

// What the parent handle points to under OffscreenPlatform. The host owns it and keeps it
// alive from attached until removed returns.
struct OffscreenTarget {
  uint32_t Version;  // OffscreenTargetVersion; any other value refuses the attachment
  void* Context;     // handed back to Present
  OffscreenPresent Present;
};

}  // namespace corvan::plugin
