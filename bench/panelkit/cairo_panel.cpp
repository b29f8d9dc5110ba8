// The cairo drawing of the reverb panel.
#include "cairo_panel.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace corvan::panelkit::bench {

namespace {
// Paints the whole panel from back to front into an image surface that the class owns. The
// constructor puts the scale into cairo's transform, so drawing code works in logical units and
// only the surface size is in pixels. The helpers share the state of one context: color sets the
// source that later strokes, fills and text use, so it has to be called before them. Paint covers
// the full surface first, so nothing of an earlier paint remains.
constexpr double pi = 3.14159265358979323846;
}

CairoPanel::CairoPanel(int width, int height, double scale)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)),
      scale_(scale),
      width_(width) {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face regular = nullptr;
  FT_Face bold = nullptr;
  FT_New_Face(library, TOVRA_FONT_DIRECTORY "/LiberationSans-Regular.ttf", 0, &regular);
  FT_New_Face(library, TOVRA_FONT_DIRECTORY "/LiberationSans-Bold.ttf", 0, &bold);
  // Kept as void pointers so that the header needs no FreeType types; the destructor casts them
  // back.
  library_ = library;
  regularFace_ = regular;
  boldFace_ = bold;
  regular_ = cairo_ft_font_face_create_for_ft_face(regular, FT_LOAD_NO_HINTING);
  bold_ = cairo_ft_font_face_create_for_ft_face(bold, FT_LOAD_NO_HINTING);
  // The transform scales line widths as well: a width of 1.5 strokes 3 pixels at scale 2.
  cairo_scale(cr_, scale, scale);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

CairoPanel::~CairoPanel() {
  // Users go before what they use: the context holds references to the surface and a font face,
  // the cairo faces refer to the FreeType faces, and those belong to the library.
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
  cairo_font_face_destroy(regular_);
  cairo_font_face_destroy(bold_);
  FT_Done_Face(static_cast<FT_Face>(regularFace_));
  FT_Done_Face(static_cast<FT_Face>(boldFace_));
  FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void CairoPanel::color(unsigned rgb) {
  // 0xF2A93B splits into 242, 169 and 59, each divided by 255 for cairo's 0 to 1 range.
  cairo_set_source_rgb(cr_, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                       (rgb & 255) / 255.0);
}

void CairoPanel::text(double x, double y, double size, bool bold, int align, const std::string& s) {
  cairo_set_font_face(cr_, bold ? bold_ : regular_);
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, s.c_str(), &extents);
  const double width = extents.x_advance;
  // 1 centres, 2 aligns right and any other value aligns left. With an advance of 30 and x at 100
  // the text starts at 85, 70 or 100.
  cairo_move_to(cr_, align == 1 ? x - width / 2 : align == 2 ? x - width : x, y);
  cairo_show_text(cr_, s.c_str());
}

void CairoPanel::dial(double x, double y, double position, const char* caption,
                      const std::string& value) {
  const double r = 24;
  const double from = 3 * pi / 4;
  // Position 0 to 1 spans 270 degrees. As y grows downwards, 0.5 gives 3 pi / 2, straight up, and
  // 1 gives 9 pi / 4, where the track ends.
  const double at = from + 1.5 * pi * position;
  cairo_set_line_width(cr_, r / 5);
  color(0x3C3C41);
  // Text drawn earlier leaves a current point, and without a new path the arc would be joined to
  // it by a line.
  cairo_new_path(cr_);
  cairo_arc(cr_, x, y, r, from, 9 * pi / 4);
  cairo_stroke(cr_);
  color(0xF2A93B);
  cairo_new_path(cr_);
  cairo_arc(cr_, x, y, r, from, at);
  cairo_stroke(cr_);
  color(0x323236);
  cairo_new_path(cr_);
  cairo_arc(cr_, x, y, 0.72 * r, 0, 2 * pi);
  cairo_fill(cr_);
  color(0xF3F1EC);
  cairo_set_line_width(cr_, 2.4);
  // The pointer runs from 7.2 to 14.88 units from the centre, inside the disc's 17.28.
  cairo_move_to(cr_, x + std::cos(at) * 0.3 * r, y + std::sin(at) * 0.3 * r);
  cairo_line_to(cr_, x + std::cos(at) * 0.62 * r, y + std::sin(at) * 0.62 * r);
  cairo_stroke(cr_);
  color(0xB9B6AE);
  text(x, y - r - 12, 12, false, 1, caption);
  color(0xF3F1EC);
  text(x, y + r + 18, 12, true, 1, value);
}

void CairoPanel::Paint(double t60Position, double mixPosition, const std::string& t60,
                       const std::string& mix, const std::string& algorithm) {
  color(0x1D1D1F);
  cairo_paint(cr_);
  color(0xF3F1EC);
  text(14, 24, 15, true, 0, "Tovra Reverb");
  color(0x434348);
  // Dividing by the scale turns pixels back into logical units: 640 / 2 - 28 is 292, a margin of
  // 14 on both sides.
  cairo_rectangle(cr_, 14, 35, width_ / scale_ - 28, 1);
  cairo_fill(cr_);
  dial(320.0 / 3, 93, t60Position, "T60", t60);
  dial(640.0 / 3, 93, mixPosition, "Mix", mix);

  color(0xB9B6AE);
  text(14, 174.5, 12, false, 0, "Algorithm");
  const auto rounded = [this](double x, double y, double w, double h, double radius) {
    cairo_new_path(cr_);
    // cairo_arc adds a straight line from the current point to its start, so four corner arcs
    // taken clockwise also draw the edges between them.
    cairo_arc(cr_, x + w - radius, y + radius, radius, -pi / 2, 0);
    cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, pi / 2);
    cairo_arc(cr_, x + radius, y + h - radius, radius, pi / 2, pi);
    cairo_arc(cr_, x + radius, y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr_);
    cairo_fill(cr_);
  };
  color(0x434348);
  rounded(80, 158, 226, 24, 4);
  color(0x323236);
  // Inset by 1 on every side, this leaves the shape before it showing as a border.
  rounded(81, 159, 224, 22, 3);
  color(0xF3F1EC);
  text(89, 174.5, 12, false, 0, algorithm);
  color(0xB9B6AE);
  cairo_set_line_width(cr_, 1.5);
  cairo_move_to(cr_, 288, 168);
  cairo_line_to(cr_, 292, 172);
  cairo_line_to(cr_, 296, 168);
  cairo_stroke(cr_);
  cairo_surface_flush(surface_);
}

}  // namespace corvan::panelkit::bench
