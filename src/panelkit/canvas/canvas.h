// The canvas: what every control paints through. Controls speak logical units; the canvas
// multiplies every coordinate, length and radius by the scale before the drawing context
// sees it, and draws text with faces made at the scaled size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "panelkit/canvas/geometry.h"
#include "panelkit/canvas/theme.h"
#include "panelkit/fontstore/face.h"
#include "renderer/context.h"

namespace corvan::panelkit {

// The key of a face cache: a logical text size and the weight.
struct faceKey {
  double size = 0;
  bool bold = false;
  friend auto operator<=>(const faceKey&, const faceKey&) = default;
};

// The polyline that arc draws, in logical units: n + 3 points with n = ceiling(|to − from| ·
// radius / 1.5) (the length divided by 1.5, at most 16384), evenly spaced in angle, the first
// exactly at `from` and the last exactly at `to`. Nothing for a sweep or radius that is not
// finite.
void arcPoints(double x, double y, double radius, double from, double to,
               std::vector<point>& points);

// One per drawing surface, used by one editor on the UI thread. Empty until the first target;
// every paint pass calls target first. Nothing is reported: what falls outside the image is
// clipped. Shape colours are made opaque; only text keeps the ink's alpha.
class canvas {
 public:
  canvas() = default;
  canvas(const canvas&) = delete;
  canvas& operator=(const canvas&) = delete;

  // Draws into `img` at `scale` device pixels per logical unit. The image's memory must stay
  // valid while the canvas draws into it. A new scale starts an empty face cache (text then
  // uses faces at the new pixel size); a different image (other memory, size or stride) gets
  // a new drawing context. A scale that is not a positive number draws nothing.
  void target(const renderer::Image& img, double scale);

  // Every pixel becomes `ink`.
  void clear(Color ink);
  void fill(const rect& area, Color ink);
  void round(const rect& area, double radius, Color ink);
  // A rounded rectangle in `border` with the rectangle inset by 1 on every side, radius − 1,
  // in `ink` over it: a border one logical unit wide.
  void box(const rect& area, double radius, Color ink, Color border);
  void disc(double x, double y, double radius, Color ink);
  // An open polyline, with round caps and joins; fewer than one point draws nothing.
  void line(std::span<const point> points, double width, Color ink);
  // A polyline along the circle from angle `from` to `to` (radians from the positive x axis
  // towards the positive y axis, so clockwise on screen), one point per 1.5 units of length.
  void arc(double x, double y, double radius, double from, double to, double width, Color ink);
  // `s` (UTF-8) with its left edge, centre or right edge at x, as `alignment` says, and its
  // baseline at y; drawn in `ink` with the ink's own alpha.
  void text(double x, double y, double size, bool bold, align alignment, Color ink,
            std::string_view s);

  double scale() const { return scale_; }

 private:
  // Targeted at a usable scale.
  bool ready() const;
  fontstore::Face& face(double size, bool bold);

  renderer::Image img_;
  std::unique_ptr<renderer::Context> ctx_;
  double scale_ = 1;
  // Faces at size × scale pixels; emptied when the scale changes.
  std::map<faceKey, std::unique_ptr<fontstore::Face>> faces_;
  bool hasFaces_ = false;
  // The arc's points, kept so that painting does not allocate once it has warmed up.
  std::vector<point> arcPoints_;
};

}  // namespace corvan::panelkit
