// A face: one of the two fonts at one pixel size, unhinted, at 72 dots per inch, which
// measures strings and draws them into RGBA images.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "errors/error.h"
#include "renderer/color.h"
#include "renderer/context.h"

namespace corvan::fontstore {

// Not thread-safe: a face belongs to one user at a time (a canvas, or the measuring cache
// under its mutex). Faces share nothing with each other, so different faces may be used on
// different threads at once.
class Face {
 public:
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  // The advance width of the UTF-8 text in 1/64 pixel: the glyph advances plus the font's
  // pair kerning between consecutive characters; a character without a glyph adds nothing.
  int64_t Measure(std::string_view text);

  // Draws the text with the pen starting at `penX` (1/64 pixel) on the pixel row `baseline`,
  // advancing exactly as Measure does. Each glyph's anti-aliased coverage is composited in
  // `ink` (its alpha included) source-over; whatever falls outside the image is clipped.
  void Draw(const renderer::Image& image, int64_t penX, int baseline, renderer::Color ink,
            std::string_view text);

 private:
  struct State;
  explicit Face(std::unique_ptr<State> state);
  friend Result<std::unique_ptr<Face>> newFace(bool bold, double size);

  std::unique_ptr<State> state_;
};

// The largest face size in pixels per em. Panel text is at most a few dozen pixels; at this
// size one glyph's coverage already takes a megabyte, and each pen phase keeps its own.
inline constexpr double maxFaceSize = 1024;

// The bold or the regular font at `size` pixels per em. The rasterizer gets the size in 26.6
// fixed point, size × 64 rounded half up. Fails when the fonts did not parse or the size is
// not in (0, maxFaceSize].
Result<std::unique_ptr<Face>> newFace(bool bold, double size);

}  // namespace corvan::fontstore
