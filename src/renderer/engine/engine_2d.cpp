// The engine's operations: state changes, path building and the fill and stroke passes.
#include "renderer/engine/engine_2d.h"

#include <cmath>

#include "renderer/engine/engine_state.h"
#include "renderer/geometry/ellipse.h"
#include "renderer/geometry/rounded_rect.h"
#include "renderer/raster/solid_row_renderer.h"

namespace corvan::renderer::engine {
namespace {

// Builds a path and turns it into pixels. Path calls store vertices; drawing feeds them through a
// fill or stroke chain into the rasterizer, whose coverage is then rendered row by row in one
// colour through the clip renderer. All of this works on one shared state object, which Attach()
// binds to the caller's memory and resets. Until an image with a positive width and height is
// attached, paths and settings are kept but nothing is drawn.
geometry::LineCap strokeCap(LineCap cap) {
  switch (cap) {
    case LineCap::CapButt:
      return geometry::LineCap::ButtCap;
    case LineCap::CapSquare:
      return geometry::LineCap::SquareCap;
    case LineCap::CapRound:
      break;
  }
  return geometry::LineCap::RoundCap;
}

// A round join is also the result for a value outside the enumeration, since such a value passes
// the switch without a match.
geometry::LineJoin strokeJoin(LineJoin join) {
  switch (join) {
    case LineJoin::JoinMiter:
      return geometry::LineJoin::MiterJoin;
    case LineJoin::JoinBevel:
      return geometry::LineJoin::BevelJoin;
    case LineJoin::JoinRound:
      break;
  }
  return geometry::LineJoin::RoundJoin;
}

// The coverage transfer table for the state's master alpha and gamma.
void buildGamma(EngineState& s) {
  const double alpha = s.masterAlpha;
  // Without anti-aliasing, every pixel with some coverage gets the full master alpha, which gives
  // hard edges.
  if (s.antiAliasOff) {
    s.rasterizer.SetGamma([alpha](double x) { return x <= 0 ? 0.0 : alpha; });
    return;
  }
  // A gamma above 1 strengthens partial coverage: at gamma 2 the exponent is 0.5, so coverage 0.25
  // becomes 0.5 before the master alpha is applied.
  const double exponent = 1 / s.antiAliasGamma;
  s.rasterizer.SetGamma([alpha, exponent](double x) {
    if (x <= 0) return 0.0;
    if (x >= 1) return alpha;
    return std::pow(x, exponent) * alpha;
  });
}

// Truncation towards zero into the int range; NaN gives 0 (a plain cast of an out-of-range
// double is undefined).
int truncateToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
  // negated literal would have a wider type.
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// Feeds a vertex chain into the rasterizer until it stops.
template <typename Chain>
void addPath(raster::CoverageRasterizer& rasterizer, Chain& chain) {
  chain.Rewind(0);
  for (;;) {
    const geometry::Vertex v = chain.Next();
    if (geometry::IsStop(v.cmd)) break;
    rasterizer.AddVertex(v.cmd, v.x, v.y);
  }
}

void renderSolid(EngineState& s, Color c) {
  // At master alpha 1 the colour keeps its own alpha.
  const int64_t master = static_cast<int64_t>(std::floor(255 * s.masterAlpha));
  // The double remainder keeps the factor within 0 to 255 for negative input too. Master alpha 0.5
  // gives 127, and a colour alpha of 200 then becomes 200 * 127 / 255 = 99.
  const int64_t scaled = ((master % 256) + 256) % 256;
  // c is a copy, so the stored fill or line colour keeps its alpha for the next draw.
  c.A = static_cast<uint8_t>(c.A * scaled / 255);
  raster::SolidRowRenderer<pixels::ClipRenderer> renderer(s.clipRenderer);
  renderer.SetColor(c);
  raster::RenderRows(s.rasterizer, s.scanline, renderer);
}

}  // namespace

Engine2D::Engine2D() : impl_(std::make_unique<EngineState>()) {}
Engine2D::~Engine2D() = default;
// A moved-from engine has no state object, so it may only be destroyed or assigned to; its other
// operations would dereference null.
Engine2D::Engine2D(Engine2D&&) noexcept = default;
Engine2D& Engine2D::operator=(Engine2D&&) noexcept = default;

void Engine2D::SetPlainBlendPrecision(PlainBlendPrecision precision) {
  impl_->highPrecisionPlainBlend = precision == PlainBlendPrecision::High;
}

// Starts over on new memory: transform, colours, width, caps, clip box and blending return to
// defaults. The path, the fill rule and the anti-aliasing switch are not reset here. The bytes are
// not copied and must outlive their use by the engine.
void Engine2D::Attach(std::span<uint8_t> bytes, int width, int height, int stride) {
  EngineState& s = *impl_;
  buffer_ = bytes;
  width_ = width;
  height_ = height;
  stride_ = stride;
  s.rows.Attach(bytes, width, height, stride);

  s.transform = geometry::Affine{};
  LineWidth(1);
  s.lineColor = Black;
  s.fillColor = White;
  s.lineGradientFlag = GradientFlag::Solid;
  s.fillGradientFlag = GradientFlag::Solid;
  s.clipBox = {0, 0, static_cast<double>(width), static_cast<double>(height)};
  s.lineCap = LineCap::CapRound;
  s.lineJoin = LineJoin::JoinRound;
  s.masterAlpha = 1;
  s.antiAliasGamma = 1;
  s.blendMode = BlendMode::BlendAlpha;

  // An empty image gets no renderers, and clearing, drawing and clipping test this flag before
  // they touch them.
  s.hasRenderers = width > 0 && height > 0;
  if (s.hasRenderers) {
    // The pixel format is built on the rows and the clip renderer on the pixel format, so the rows
    // must be attached first.
    s.pixfmt = pixels::PixelFormatRGBA(s.rows);
    s.clipRenderer = pixels::ClipRenderer(s.pixfmt);
    s.clipRenderer.ClipBox(0, 0, width, height);
    s.rasterizer.Reset();
  }
  // The coverage table depends on master alpha and gamma, so it is built after both are set; a
  // later change to either needs another build.
  buildGamma(s);
}

void Engine2D::ClearAll(const Color& c) {
  if (impl_->hasRenderers) impl_->pixfmt.Clear(c);
  ResetPath();
}

void Engine2D::ResetPath() { impl_->path.RemoveAll(); }
void Engine2D::MoveTo(double x, double y) { impl_->path.MoveTo(x, y); }
void Engine2D::LineTo(double x, double y) { impl_->path.LineTo(x, y); }
void Engine2D::ClosePolygon() { impl_->path.ClosePolygon(); }

// Adds the ellipse to the current path without clearing it, so several shapes can be filled
// together.
void Engine2D::AddEllipse(double cx, double cy, double rx, double ry, EllipseDirection direction) {
  geometry::Ellipse ellipse(cx, cy, rx, ry, 0, direction == EllipseDirection::CW);
  ellipse.Rewind(0);
  double x = 0;
  double y = 0;
  bool first = true;
  // The first vertex starts a new subpath, so no line joins the ellipse to what was in the path
  // before. Commands without a point are skipped, and the ring is closed once after the loop.
  for (unsigned cmd = ellipse.Vertex(x, y); !geometry::IsStop(cmd); cmd = ellipse.Vertex(x, y)) {
    if (!geometry::IsVertex(cmd)) continue;
    if (first) {
      impl_->path.MoveTo(x, y);
      first = false;
    } else {
      impl_->path.LineTo(x, y);
    }
  }
  impl_->path.EndPoly(geometry::PathFlagsClose);
}

void Engine2D::AddRoundedRect(double x1, double y1, double x2, double y2, double r) {
  geometry::RoundedRect shape(x1, y1, x2, y2, r);
  shape.NormalizeRadius();
  shape.Rewind(0);
  double x = 0;
  double y = 0;
  for (unsigned cmd = shape.Vertex(x, y); !geometry::IsStop(cmd); cmd = shape.Vertex(x, y)) {
    if (geometry::IsMoveTo(cmd)) {
      impl_->path.MoveTo(x, y);
    } else if (geometry::IsVertex(cmd)) {
      impl_->path.LineTo(x, y);
    } else if (geometry::IsEndPoly(cmd)) {
      impl_->path.ClosePolygon();
    }
  }
}

void Engine2D::FillColor(const Color& c) {
  impl_->fillColor = c;
  // Setting a plain colour also marks the fill as solid, so an earlier gradient no longer counts.
  impl_->fillGradientFlag = GradientFlag::Solid;
}

void Engine2D::LineColor(const Color& c) {
  impl_->lineColor = c;
  impl_->lineGradientFlag = GradientFlag::Solid;
}

void Engine2D::LineWidth(double w) {
  impl_->lineWidth = w;
  impl_->strokeConverter.Stroker().SetWidth(w);
}

Color Engine2D::FillColorValue() const { return impl_->fillColor; }
Color Engine2D::LineColorValue() const { return impl_->lineColor; }
double Engine2D::LineWidthValue() const { return impl_->lineWidth; }

void Engine2D::DrawPath(DrawPathFlag flag) {
  EngineState& s = *impl_;
  if (!s.hasRenderers) return;
  // Curves and round joins are approximated by short lines; the transform's scale tells both
  // converters how fine these must be on screen.
  const double scale = s.transform.WorldToScreenScalar(1.0);
  s.curveConverter.SetApproximationScale(scale);
  s.strokeConverter.Stroker().SetApproximationScale(scale);

  auto fill = [&s](const Color& c) {
    // The rasterizer accumulates what it is fed, so without a reset the previous shape would be
    // drawn again in this colour.
    s.rasterizer.Reset();
    s.rasterizer.SetFillingRule(s.evenOddFlag ? raster::FillingRule::FillEvenOdd
                                              : raster::FillingRule::FillNonZero);
    addPath(s.rasterizer, s.fillChain);
    renderSolid(s, c);
  };
  auto stroke = [&s] {
    s.rasterizer.Reset();
    // Strokes use the non-zero rule whatever the fill uses, because a line that crosses itself
    // would show holes under even-odd.
    s.rasterizer.SetFillingRule(raster::FillingRule::FillNonZero);
    geometry::StrokeMath& stroker = s.strokeConverter.Stroker();
    stroker.SetWidth(s.lineWidth);
    stroker.SetLineCap(strokeCap(s.lineCap));
    stroker.SetLineJoin(strokeJoin(s.lineJoin));
    addPath(s.rasterizer, s.strokeChain);
    renderSolid(s, s.lineColor);
  };

  switch (flag) {
    case DrawPathFlag::FillOnly:
      fill(s.fillColor);
      break;
    case DrawPathFlag::StrokeOnly:
      stroke();
      break;
    case DrawPathFlag::FillAndStroke:
      // The fill goes first, so the inner half of the line stays visible on top of it.
      fill(s.fillColor);
      stroke();
      break;
    case DrawPathFlag::FillWithLineColor:
      fill(s.lineColor);
      break;
  }
}

void Engine2D::ClipBox(double x1, double y1, double x2, double y2) {
  EngineState& s = *impl_;
  // The box is stored even when there is nothing to clip yet.
  s.clipBox = {x1, y1, x2, y2};
  if (!s.hasRenderers) return;
  // The renderer clips to whole pixels and the rasterizer to the exact box: an edge at 10.7 is 10
  // for the first and 10.7 for the second.
  s.clipRenderer.ClipBox(truncateToInt(x1), truncateToInt(y1), truncateToInt(x2),
                         truncateToInt(y2));
  s.rasterizer.ClipBox(x1, y1, x2, y2);
}

}  // namespace corvan::renderer::engine
