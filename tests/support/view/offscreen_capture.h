// A host's off-screen target: it keeps a copy of every frame the editor presents, and an
// editor context whose timers the test fires and whose resize requests are granted at once
// through the editor's Resize, as an embedding host does. Header only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/editor/editor.h"
#include "framework/editor/offscreen.h"

namespace corvan::testing {

struct OffscreenCapture {
  struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // tightly packed RGBA rows
  };

  plugin::OffscreenTarget target{plugin::OffscreenTargetVersion, this, present};
  std::vector<Frame> frames;  // every frame presented, in order
  std::vector<std::function<void()>> ticks;
  plugin::EditorView* view = nullptr;  // gets the granted resizes

  uintptr_t parent() { return reinterpret_cast<uintptr_t>(&target); }

  // A context over `parameters` whose services are this host's.
  plugin::EditorContext context(std::shared_ptr<const plugin::EditorParameterAccess> parameters) {
    return plugin::EditorContext(
        std::move(parameters),
        [this](plugin::EditorSize size) { return view != nullptr ? view->Resize(size) : Error(); },
        [this](std::chrono::nanoseconds,
               std::function<void()> tick) -> Result<plugin::StopTimerFunction> {
          ticks.push_back(std::move(tick));
          const size_t index = ticks.size() - 1;
          return {[this, index] { ticks[index] = nullptr; }, {}};
        },
        [] { return Error(); });
  }
  void tick() {
    // A copy runs: a tick may start or stop timers, which changes the list under it.
    for (size_t i = 0; i < ticks.size(); ++i) {
      if (std::function<void()> tick = ticks[i]) tick();
    }
  }
  bool running() const {
    for (const auto& tick : ticks) {
      if (tick) return true;
    }
    return false;
  }

  static void present(void* context, const uint8_t* rgba, int32_t width, int32_t height,
                      int32_t stride) {
    Frame frame{width, height, {}};
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* row = rgba + static_cast<ptrdiff_t>(y) * stride;
      frame.pixels.insert(frame.pixels.end(), row, row + static_cast<ptrdiff_t>(width) * 4);
    }
    static_cast<OffscreenCapture*>(context)->frames.push_back(std::move(frame));
  }
};

}  // namespace corvan::testing
