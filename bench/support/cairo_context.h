// The drawing-context calls of the renderer, carried out with cairo on an image surface: the
// peer that the benchmarks measure our drawing against.
#pragma once

#include <cairo.h>

#include "renderer/color.h"

namespace corvan::bench {

using renderer::Color;

class CairoContext {
 public:
  CairoContext(int width, int height);
  ~CairoContext();
  CairoContext(const CairoContext&) = delete;
  CairoContext& operator=(const CairoContext&) = delete;

  void Clear(const Color& c);
  void SetColor(const Color& c);
  void SetStrokeColor(const Color& c);
  void SetLineWidth(double w);
  void BeginPath();
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void Stroke();
  void FillRectangle(double x, double y, double w, double h);
  void FillRoundedRectangle(double x, double y, double w, double h, double r);
  void FillCircle(double cx, double cy, double r);

  // For drawing that has no drawing-context call, such as text.
  cairo_t* Cairo() { return cr_; }

  // Makes sure all drawing has reached the pixels.
  void Flush() { cairo_surface_flush(surface_); }

 private:
  void source(const Color& c);

  cairo_surface_t* surface_;
  cairo_t* cr_;
  Color fill_{0, 0, 0, 255};
  Color stroke_{0, 0, 0, 255};
};

}  // namespace corvan::bench
