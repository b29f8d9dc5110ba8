// Cairo peer of the drawing context: the same calls, cairo's own rasterizer.
#include "support/cairo_context.h"

#include <numbers>

namespace corvan::bench {

// Draws into an ARGB32 image surface through one cairo context. The colour setters only store
// their values; painting, stroking and filling load the colour as cairo's source just before
// drawing. Lines gather in the context's current path until Stroke uses it up, while Clear and the
// fills discard a path in progress.
CairoContext::CairoContext(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

CairoContext::~CairoContext() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void CairoContext::source(const Color& c) {
  cairo_set_source_rgba(cr_, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

void CairoContext::Clear(const Color& c) {
  cairo_save(cr_);
  // SOURCE replaces the pixels, alpha included, where the default OVER would blend a translucent
  // colour; the restore brings OVER back.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  source(c);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_new_path(cr_);
}

// Sets both colours, so a different stroke colour has to be set afterwards.
void CairoContext::SetColor(const Color& c) { fill_ = stroke_ = c; }
void CairoContext::SetStrokeColor(const Color& c) { stroke_ = c; }
void CairoContext::SetLineWidth(double w) { cairo_set_line_width(cr_, w); }
void CairoContext::BeginPath() { cairo_new_path(cr_); }
void CairoContext::MoveTo(double x, double y) { cairo_move_to(cr_, x, y); }
void CairoContext::LineTo(double x, double y) { cairo_line_to(cr_, x, y); }

void CairoContext::Stroke() {
  source(stroke_);
  cairo_stroke(cr_);
}

void CairoContext::FillRectangle(double x, double y, double w, double h) {
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  source(fill_);
  cairo_fill(cr_);
}

void CairoContext::FillRoundedRectangle(double x, double y, double w, double h, double r) {
  constexpr double Pi = std::numbers::pi;
  cairo_new_path(cr_);
  // Each further arc is joined to the last by a line, which gives the straight edges; y points
  // down, so growing angles run clockwise.
  cairo_arc(cr_, x + r, y + r, r, Pi, 1.5 * Pi);
  cairo_arc(cr_, x + w - r, y + r, r, 1.5 * Pi, 2 * Pi);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, 0.5 * Pi);
  cairo_arc(cr_, x + r, y + h - r, r, 0.5 * Pi, Pi);
  cairo_close_path(cr_);
  source(fill_);
  cairo_fill(cr_);
}

void CairoContext::FillCircle(double cx, double cy, double r) {
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0, 2 * std::numbers::pi);
  source(fill_);
  cairo_fill(cr_);
}

}  // namespace corvan::bench
