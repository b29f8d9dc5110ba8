// How a content wants its editor, and the defaults the kit applies to zero or empty fields.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "framework/editor/editor.h"
#include "native/window.h"

namespace corvan::editorkit {

inline constexpr std::chrono::nanoseconds defaultTick = std::chrono::milliseconds(16);
inline constexpr double defaultMinScale = 0.5;
inline constexpr double defaultMaxScale = 8;

struct Options {
  // Platforms accepted besides the kit's own requirement; empty restricts nothing further.
  std::vector<plugin::EditorPlatform> Platforms;
  std::string Title;  // the native window's title
  native::InputMask Input = 0;
  std::chrono::nanoseconds Tick{0};  // run-loop timer interval; 0 or less: defaultTick
  bool Scalable = false;             // whether the host may scale the content
  double MinScale = 0;               // 0 or less: defaultMinScale
  double MaxScale = 0;               // 0 or less: defaultMaxScale
  // When set, the editor is resizable and this maps a proposed size to an accepted one.
  std::function<plugin::EditorSize(plugin::EditorSize)> Constrain;
  // Render at the window's backing size rather than its reported size.
  bool BackingResolution = false;
  // The window's own background (0xRRGGBB), shown before the first frame arrives and where a
  // host makes the window larger than the frame; the content's background colour.
  uint32_t Background = 0;
};

// The options with every default applied.
Options WithDefaults(Options options);

}  // namespace corvan::editorkit
