// The reverb editor's shapes as the panel toolkit draws them (background, rule, two dials,
// the bordered algorithm box and its chevron), as a list of primitives at a content scale.
// Shared by the golden-image test and the benchmark, which replays it with cairo as well.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "renderer/color.h"

namespace corvan::renderer::testing {

// Describes one fixed picture as a list of primitives and replays that list through whatever
// drawing context it is given. The scene builder adds the background, the rule, two dials and the
// bordered box with its chevron, and the dials get their arcs as polylines. Order in the list is
// paint order, so later entries cover earlier ones. The scale is multiplied into the coordinates
// while the list is built; replaying applies none, so a scene must be built anew for another
// scale.
struct ScenePoint {
  double x, y;
};

// One record serves all kinds. Clear uses only the colour, Rectangle the box, RoundedRectangle the
// box and r, Disc x and y as its centre with r, and Line the points and width. The scene code
// fills it by position, so the field order must stay in step with those initialisers.
struct Primitive {
  enum class Kind { Clear, Rectangle, RoundedRectangle, Disc, Line };
  Kind kind;
  Color color;
  double x = 0, y = 0, w = 0, h = 0, r = 0;
  std::vector<ScenePoint> points;
  double width = 0;
};

inline constexpr Color ColorBackground{0x1D, 0x1D, 0x1F, 255};
inline constexpr Color ColorBody{0x32, 0x32, 0x36, 255};
inline constexpr Color ColorBorder{0x43, 0x43, 0x48, 255};
inline constexpr Color ColorTrack{0x3C, 0x3C, 0x41, 255};
inline constexpr Color ColorAccent{0xF2, 0xA9, 0x3B, 255};
inline constexpr Color ColorText{0xF3, 0xF1, 0xEC, 255};
inline constexpr Color ColorLabel{0xB9, 0xB6, 0xAE, 255};

// The canvas's arc: n = ⌈sweep × radius / 1.5⌉ counted in logical units, n + 3 points.
inline std::vector<ScenePoint> SceneArc(double cx, double cy, double radius, double from, double to,
                                        double scale) {
  // A full dial track sweeps 1.5π at radius 24: 113.1 / 1.5 gives n = 76 and so 79 points. Leaving
  // the scale out keeps the point count equal at every scale.
  const int n = static_cast<int>(std::ceil(std::fabs(to - from) * radius / 1.5));
  std::vector<ScenePoint> points;
  for (int i = 0; i <= n + 2; ++i) {
    // Dividing by n + 2 puts the last point exactly on the end angle, and keeps the divisor above
    // zero when the sweep is empty.
    const double angle = from + i * (to - from) / (n + 2);
    points.push_back(
        {(cx + std::cos(angle) * radius) * scale, (cy + std::sin(angle) * radius) * scale});
  }
  return points;
}

inline void AddDial(std::vector<Primitive>& scene, double cx, double cy, double value,
                    double scale) {
  constexpr double Pi = std::numbers::pi;
  const double r = 24;
  // With y growing downwards, 3π/4 points to the lower left, and the track runs over the top to
  // 9π/4 at the lower right. A value of 0.42 gives 0.75π + 0.63π = 1.38π, just left of straight
  // up.
  const double from = 3 * Pi / 4;
  const double angle = from + 1.5 * Pi * value;
  scene.push_back({Primitive::Kind::Line, ColorTrack, 0, 0, 0, 0, 0,
                   SceneArc(cx, cy, r, from, 9 * Pi / 4, scale), r / 5 * scale});
  scene.push_back({Primitive::Kind::Line, ColorAccent, 0, 0, 0, 0, 0,
                   SceneArc(cx, cy, r, from, angle, scale), r / 5 * scale});
  // The radius is 17.28 units; the track, 4.8 wide around radius 24, begins at 21.6, so a ring of
  // background stays visible between them.
  scene.push_back(
      {Primitive::Kind::Disc, ColorBody, cx * scale, cy * scale, 0, 0, 0.72 * r * scale, {}, 0});
  const double c = std::cos(angle), s = std::sin(angle);
  // The pointer runs from 7.2 to 14.88 units from the centre, inside the disc, and must come after
  // it to be seen.
  scene.push_back({Primitive::Kind::Line,
                   ColorText,
                   0,
                   0,
                   0,
                   0,
                   0,
                   {{(cx + c * 0.3 * r) * scale, (cy + s * 0.3 * r) * scale},
                    {(cx + c * 0.62 * r) * scale, (cy + s * 0.62 * r) * scale}},
                   std::max(2.0, r / 10) * scale});
}

// The 320 × 196 panel at the given scale.
inline std::vector<Primitive> EditorScene(double scale) {
  std::vector<Primitive> scene;
  // Has to be first, since clearing replaces all pixels drawn before it.
  scene.push_back({Primitive::Kind::Clear, ColorBackground, 0, 0, 0, 0, 0, {}, 0});
  scene.push_back({Primitive::Kind::Rectangle,
                   ColorBorder,
                   14 * scale,
                   35 * scale,
                   292 * scale,
                   scale,
                   0,
                   {},
                   0});
  AddDial(scene, 320.0 / 3, 93, 0.42, scale);
  AddDial(scene, 640.0 / 3, 93, 0.3, scale);
  // The box: the border colour, then the body inset by one unit with a radius one less.
  scene.push_back({Primitive::Kind::RoundedRectangle,
                   ColorBorder,
                   80 * scale,
                   158 * scale,
                   226 * scale,
                   24 * scale,
                   4 * scale,
                   {},
                   0});
  scene.push_back({Primitive::Kind::RoundedRectangle,
                   ColorBody,
                   81 * scale,
                   159 * scale,
                   224 * scale,
                   22 * scale,
                   3 * scale,
                   {},
                   0});
  // The middle point has the largest y, so the chevron points down.
  scene.push_back(
      {Primitive::Kind::Line,
       ColorLabel,
       0,
       0,
       0,
       0,
       0,
       {{288 * scale, 168 * scale}, {292 * scale, 172 * scale}, {296 * scale, 168 * scale}},
       1.5 * scale});
  return scene;
}

// Replays a scene through any drawing context with the toolkit's calls.
template <typename Context>
void DrawScene(Context& context, const std::vector<Primitive>& scene) {
  for (const Primitive& p : scene) {
    switch (p.kind) {
      case Primitive::Kind::Clear:
        context.Clear(p.color);
        break;
      case Primitive::Kind::Rectangle:
        context.SetColor(p.color);
        context.FillRectangle(p.x, p.y, p.w, p.h);
        break;
      case Primitive::Kind::RoundedRectangle:
        context.SetColor(p.color);
        context.FillRoundedRectangle(p.x, p.y, p.w, p.h, p.r);
        break;
      case Primitive::Kind::Disc:
        context.SetColor(p.color);
        context.FillCircle(p.x, p.y, p.r);
        break;
      case Primitive::Kind::Line:
        context.SetStrokeColor(p.color);
        context.SetLineWidth(p.width);
        context.BeginPath();
        // The first point is read without a check, so a Line needs at least one; the scene's own
        // lines have two or more.
        context.MoveTo(p.points[0].x, p.points[0].y);
        for (size_t i = 1; i < p.points.size(); ++i) context.LineTo(p.points[i].x, p.points[i].y);
        context.Stroke();
        break;
    }
  }
}

}  // namespace corvan::renderer::testing
