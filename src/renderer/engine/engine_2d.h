// The drawing engine: the complete rendering state and the renderer objects behind the
// drawing context, running one fill or stroke per call.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "renderer/color.h"

namespace corvan::renderer::engine {

enum class DrawPathFlag : uint8_t {
  FillOnly = 0,
  StrokeOnly = 1,
  FillAndStroke = 2,
  FillWithLineColor = 3
};
enum class EllipseDirection : uint8_t { CW = 0, CCW = 1 };
enum class BlendMode : uint8_t { BlendAlpha = 0 };
enum class GradientFlag : uint8_t { Solid = 0 };
enum class LineCap : uint8_t { CapButt = 0, CapSquare = 1, CapRound = 2 };
enum class LineJoin : uint8_t { JoinMiter = 0, JoinRound = 2, JoinBevel = 3 };
enum class PlainBlendPrecision : uint8_t { Standard, High };

struct EngineState;

class Engine2D {
 public:
  Engine2D();
  ~Engine2D();
  Engine2D(Engine2D&&) noexcept;
  Engine2D& operator=(Engine2D&&) noexcept;

  void SetPlainBlendPrecision(PlainBlendPrecision precision);

  // Points the engine at an image and resets the whole state; an image without pixels draws
  // nothing.
  void Attach(std::span<uint8_t> bytes, int width, int height, int stride);

  void ClearAll(const Color& c);
  void ResetPath();
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void ClosePolygon();
  void AddEllipse(double cx, double cy, double rx, double ry, EllipseDirection direction);
  // The rounded rectangle over two corners with one radius, normalised to fit.
  void AddRoundedRect(double x1, double y1, double x2, double y2, double r);

  void FillColor(const Color& c);
  void LineColor(const Color& c);
  void LineWidth(double w);

  Color FillColorValue() const;
  Color LineColorValue() const;
  double LineWidthValue() const;

  void DrawPath(DrawPathFlag flag);
  void ClipBox(double x1, double y1, double x2, double y2);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }

 private:
  std::unique_ptr<EngineState> impl_;
  std::span<uint8_t> buffer_;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
};

}  // namespace corvan::renderer::engine
