// The drawing context: anti-aliased drawing into an RGBA image that the caller owns. This is
// the renderer's public interface.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "renderer/color.h"
#include "renderer/pixels/row_buffer.h"

namespace corvan::renderer {

namespace engine {
class Engine2D;
}

struct ContextOptions {
  bool HighPrecisionPlainBlend = false;
};

// A drawing target over memory that the caller owns; 4 bytes per pixel, R, G, B, A.
struct Image {
  pixels::RowBuffer rows;
  std::span<uint8_t> Data;
  int width = 0;
  int height = 0;
};

// Nothing is copied. stride is bytes per row; a negative stride makes row 0 the last row in
// memory (a bottom-up image).
Image NewImage(std::span<uint8_t> bytes, int width, int height, int stride);

class Context;
// No image, no context.
std::unique_ptr<Context> NewContextForImage(const Image* image);
std::unique_ptr<Context> NewContextForImageWithOptions(const Image* image,
                                                       const ContextOptions& options);

// Coordinates are image pixels with the origin at the top-left corner of the first pixel:
// pixel (i, j) covers [i, i + 1) × [j, j + 1). One thread at a time.
class Context {
 public:
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Every pixel becomes c exactly (not clipped, not blended); the path is emptied.
  void Clear(const Color& c);
  // The fill and the line colour.
  void SetColor(const Color& c);
  void SetStrokeColor(const Color& c);
  void SetLineWidth(double w);

  void BeginPath();
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  // Strokes the path as an open polyline with round caps and joins; the path is kept.
  void Stroke();

  void FillRectangle(double x, double y, double w, double h);
  void FillRoundedRectangle(double x, double y, double w, double h, double r);
  void FillCircle(double cx, double cy, double r);

  engine::Engine2D& Engine() { return *engine_; }

 private:
  friend std::unique_ptr<Context> NewContextForImageWithOptions(const Image*,
                                                                const ContextOptions&);
  explicit Context(const Image& image);

  std::unique_ptr<engine::Engine2D> engine_;
  Image image_;
  int width_ = 0;
  int height_ = 0;
  double lineWidth_ = 1;
};

}  // namespace corvan::renderer
