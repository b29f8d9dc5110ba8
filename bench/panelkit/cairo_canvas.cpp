// Cairo doing what the canvas does. Shapes go through the shared cairo drawing-context peer;
// text goes through cairo's FreeType font faces over the same embedded font bytes.
#include "cairo_canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "panelkit/canvas/canvas.h"
#include "panelkit/fontstore/embedded.h"

namespace corvan::panelkit::bench {

// Draws in logical units by multiplying positions, lengths and font sizes by scale_, then passing
// them to context_, or to its raw cairo_t for true arcs and text. All drawing shares that one
// cairo context, so each method sets the colour, width or font it needs before it draws. The
// constructor loads the two faces held here and text picks one per call by index. box is built
// from two calls of round, and arc goes through line when arcs_ is polyline.
struct cairoCanvas::fonts {
  FT_Library library = nullptr;
  FT_Face faces[2] = {nullptr, nullptr};  // regular, bold
  cairo_font_face_t* cairoFaces[2] = {nullptr, nullptr};
};

namespace {

// An ink with alpha 128 comes out with 255, so shapes do not blend by their colour's alpha; text
// skips this and keeps it.
Color opaque(Color ink) { return {ink.R, ink.G, ink.B, 255}; }

}  // namespace

// Width and height are device pixels and are not multiplied by scale, unlike every coordinate
// passed in later.
cairoCanvas::cairoCanvas(int width, int height, double scale, arcStyle arcs)
    : context_(width, height), scale_(scale), arcs_(arcs), fonts_(new fonts) {
  FT_Init_FreeType(&fonts_->library);
  const std::span<const uint8_t> files[2] = {fontstore::LiberationSansRegular(),
                                             fontstore::LiberationSansBold()};
  for (int i = 0; i < 2; ++i) {
    // FreeType reads from these bytes without copying them, so they must stay in place until
    // FT_Done_Face.
    FT_New_Memory_Face(fonts_->library, files[i].data(), static_cast<FT_Long>(files[i].size()), 0,
                       &fonts_->faces[i]);
    // The cairo face refers to the FreeType face but does not own it, so both are kept and
    // released separately.
    fonts_->cairoFaces[i] =
        cairo_ft_font_face_create_for_ft_face(fonts_->faces[i], FT_LOAD_NO_HINTING);
  }
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  // Without metric hinting the advances stay fractional, which keeps centred and right-aligned
  // text from shifting by rounding.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(context_.Cairo(), options);
  cairo_font_options_destroy(options);
}

cairoCanvas::~cairoCanvas() {
  // The cairo context holds the last font face; it goes first, the FreeType faces last.
  cairo_set_font_face(context_.Cairo(), nullptr);
  for (int i = 0; i < 2; ++i) {
    cairo_font_face_destroy(fonts_->cairoFaces[i]);
    FT_Done_Face(fonts_->faces[i]);
  }
  FT_Done_FreeType(fonts_->library);
  delete fonts_;
}

void cairoCanvas::clear(Color ink) { context_.Clear(opaque(ink)); }

void cairoCanvas::fill(const rect& area, Color ink) {
  context_.SetColor(opaque(ink));
  // At scale 2 an area of {14, 35, 292, 1} fills 28, 70, 584, 2 in pixels.
  context_.FillRectangle(area.x * scale_, area.y * scale_, area.w * scale_, area.h * scale_);
}

void cairoCanvas::round(const rect& area, double radius, Color ink) {
  context_.SetColor(opaque(ink));
  context_.FillRoundedRectangle(area.x * scale_, area.y * scale_, area.w * scale_, area.h * scale_,
                                radius * scale_);
}

void cairoCanvas::box(const rect& area, double radius, Color ink, Color border) {
  round(area, radius, border);
  // The second shape covers all but a ring one unit wide: {80, 158, 226, 24} with radius 4 leaves
  // {81, 159, 224, 22} with radius 3. Taking 1 off the radius keeps both corners on the same
  // centre.
  round({area.x + 1, area.y + 1, area.w - 2, area.h - 2}, radius - 1, ink);
}

void cairoCanvas::disc(double x, double y, double radius, Color ink) {
  context_.SetColor(opaque(ink));
  context_.FillCircle(x * scale_, y * scale_, radius * scale_);
}

void cairoCanvas::line(std::span<const point> points, double width, Color ink) {
  // front() and subspan(1) below need at least one point.
  if (points.empty()) return;
  context_.SetStrokeColor(opaque(ink));
  context_.SetLineWidth(width * scale_);
  context_.BeginPath();
  context_.MoveTo(points.front().x * scale_, points.front().y * scale_);
  for (const point& next : points.subspan(1)) context_.LineTo(next.x * scale_, next.y * scale_);
  context_.Stroke();
}

void cairoCanvas::arc(double x, double y, double radius, double from, double to, double width,
                      Color ink) {
  if (arcs_ == arcStyle::polyline) {
    // The points stay in logical units because line does the scaling; scaling them here would
    // apply it twice.
    arcPoints(x, y, radius, from, to, arcPoints_);
    line(arcPoints_, width, ink);
    return;
  }
  // The same centre, radius, direction, width, round caps and colour, as one true arc.
  context_.SetStrokeColor(opaque(ink));
  context_.SetLineWidth(width * scale_);
  context_.BeginPath();
  cairo_t* cr = context_.Cairo();
  // cairo_arc raises the end angle by full turns until it is past the start. Going from pi to pi/2
  // it would sweep three quarters of a turn, where the negative form sweeps the quarter asked for.
  if (to >= from) {
    cairo_arc(cr, x * scale_, y * scale_, radius * scale_, from, to);
  } else {
    cairo_arc_negative(cr, x * scale_, y * scale_, radius * scale_, from, to);
  }
  context_.Stroke();
}

void cairoCanvas::text(double x, double y, double size, bool bold, align alignment, Color ink,
                       std::string_view s) {
  if (s.empty()) return;
  cairo_t* cr = context_.Cairo();
  // A string_view need not end in a zero byte, and cairo's text calls need one.
  const std::string terminated(s);
  cairo_set_font_face(cr, fonts_->cairoFaces[bold ? 1 : 0]);
  cairo_set_font_size(cr, size * scale_);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, terminated.c_str(), &extents);
  double left = x * scale_;
  // The font size is already scaled, so the advance is in the same units as left. With an advance
  // of 20 and left at 100, centred text starts at 90 and right-aligned text at 80.
  if (alignment == alignCenter) left -= extents.x_advance / 2;
  if (alignment == alignRight) left -= extents.x_advance;
  cairo_set_source_rgba(cr, ink.R / 255.0, ink.G / 255.0, ink.B / 255.0, ink.A / 255.0);
  cairo_move_to(cr, left, y * scale_);
  cairo_show_text(cr, terminated.c_str());
  // cairo_show_text leaves a current point after the text, and a following cairo_arc would draw a
  // line from it.
  cairo_new_path(cr);
}

}  // namespace corvan::panelkit::bench
