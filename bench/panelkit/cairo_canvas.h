// The canvas's operations carried out by cairo: the same logical units, the same scale, the
// same arc points, and text through cairo's FreeType backend with the embedded fonts,
// unhinted. The peer of the panel benchmark. A second flavour strokes the dial arcs as cairo's
// own true arcs instead of our polyline points, to compare against cairo at its best.
#pragma once

#include <cairo.h>

#include <span>
#include <string_view>
#include <vector>

#include "panelkit/canvas/geometry.h"
#include "panelkit/canvas/theme.h"
#include "support/cairo_context.h"

namespace corvan::panelkit::bench {

// How the peer strokes an arc: through the canvas's polyline points, or with cairo_arc.
enum class arcStyle { polyline, trueArc };

class cairoCanvas {
 public:
  cairoCanvas(int width, int height, double scale, arcStyle arcs = arcStyle::polyline);
  ~cairoCanvas();
  cairoCanvas(const cairoCanvas&) = delete;
  cairoCanvas& operator=(const cairoCanvas&) = delete;

  void clear(Color ink);
  void fill(const rect& area, Color ink);
  void round(const rect& area, double radius, Color ink);
  void box(const rect& area, double radius, Color ink, Color border);
  void disc(double x, double y, double radius, Color ink);
  void line(std::span<const point> points, double width, Color ink);
  void arc(double x, double y, double radius, double from, double to, double width, Color ink);
  void text(double x, double y, double size, bool bold, align alignment, Color ink,
            std::string_view s);

  void flush() { context_.Flush(); }

 private:
  corvan::bench::CairoContext context_;
  double scale_;
  arcStyle arcs_;
  struct fonts;
  fonts* fonts_;
  std::vector<point> arcPoints_;
};

}  // namespace corvan::panelkit::bench
