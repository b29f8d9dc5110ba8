// The canvas: logical units scaled onto the drawing context, and text through the faces.
#include "panelkit/canvas/canvas.h"

#include <algorithm>
#include <cmath>

#include "errors/check.h"

namespace corvan::panelkit {
namespace {

Color opaque(Color ink) { return {ink.R, ink.G, ink.B, 255}; }

bool sameImage(const renderer::Image& a, const renderer::Image& b) {
  return a.Data.data() == b.Data.data() && a.Data.size() == b.Data.size() && a.width == b.width &&
         a.height == b.height && a.rows.Stride() == b.rows.Stride();
}

// An arc never needs more points than this; the bound keeps an absurd radius from asking for
// millions of them.
constexpr double maxArcSegments = 1 << 14;

// Coordinates this far out cannot land on any image; they are skipped rather than converted.
constexpr double farOutside = 1 << 28;

}  // namespace

void arcPoints(double x, double y, double radius, double from, double to,
               std::vector<point>& points) {
  points.clear();
  // The segment count comes from the logical length, before scaling, so an arc has the same
  // points at every scale.
  const double segments = std::ceil(std::abs(to - from) * radius / 1.5);
  if (!std::isfinite(segments)) return;
  const int n = static_cast<int>(std::clamp(segments, 0.0, maxArcSegments));
  for (int i = 0; i <= n + 2; ++i) {
    // The last point lies exactly at `to`, whatever the rounding of the steps before it.
    const double angle = i == n + 2 ? to : from + i * (to - from) / (n + 2);
    points.push_back({x + std::cos(angle) * radius, y + std::sin(angle) * radius});
  }
}

void canvas::target(const renderer::Image& img, double scale) {
  if (scale != scale_ || !hasFaces_) {
    faces_.clear();
    hasFaces_ = true;
  }
  if (ctx_ == nullptr || !sameImage(img, img_)) ctx_ = renderer::NewContextForImage(&img);
  img_ = img;
  scale_ = scale;
}

void canvas::clear(Color ink) {
  if (ready()) ctx_->Clear(opaque(ink));
}

void canvas::fill(const rect& area, Color ink) {
  if (!ready()) return;
  ctx_->SetColor(opaque(ink));
  ctx_->FillRectangle(area.x * scale_, area.y * scale_, area.w * scale_, area.h * scale_);
}

void canvas::round(const rect& area, double radius, Color ink) {
  if (!ready()) return;
  ctx_->SetColor(opaque(ink));
  ctx_->FillRoundedRectangle(area.x * scale_, area.y * scale_, area.w * scale_, area.h * scale_,
                             radius * scale_);
}

void canvas::box(const rect& area, double radius, Color ink, Color border) {
  round(area, radius, border);
  round({area.x + 1, area.y + 1, area.w - 2, area.h - 2}, radius - 1, ink);
}

void canvas::disc(double x, double y, double radius, Color ink) {
  if (!ready()) return;
  ctx_->SetColor(opaque(ink));
  ctx_->FillCircle(x * scale_, y * scale_, radius * scale_);
}

void canvas::line(std::span<const point> points, double width, Color ink) {
  if (!ready() || points.empty()) return;
  ctx_->SetStrokeColor(opaque(ink));
  ctx_->SetLineWidth(width * scale_);
  ctx_->BeginPath();
  ctx_->MoveTo(points.front().x * scale_, points.front().y * scale_);
  for (const point& next : points.subspan(1)) ctx_->LineTo(next.x * scale_, next.y * scale_);
  ctx_->Stroke();
}

void canvas::arc(double x, double y, double radius, double from, double to, double width,
                 Color ink) {
  arcPoints(x, y, radius, from, to, arcPoints_);
  line(arcPoints_, width, ink);
}

void canvas::text(double x, double y, double size, bool bold, align alignment, Color ink,
                  std::string_view s) {
  // A size no face can be made at draws nothing, like text outside the image.
  const double pixels = size * scale_;
  if (!ready() || s.empty() || !(pixels > 0) || !(pixels <= fontstore::maxFaceSize)) return;
  const double anchor = x * scale_ * 64;
  const double baselineY = y * scale_;
  if (!(std::abs(anchor) < farOutside * 64) || !(std::abs(baselineY) < farOutside)) return;
  fontstore::Face& drawing = face(size, bold);

  const int64_t dotX = std::llround(anchor);  // the anchor in 1/64 pixel, halves away from 0
  const int64_t width = drawing.Measure(s);
  int64_t pen = dotX;
  if (alignment == alignCenter) pen = dotX - width / 2;  // truncating, as integer halves do
  if (alignment == alignRight) pen = dotX - width;
  // Glyphs start on a whole pixel: the pen's six fraction bits are rounded away.
  pen = (pen + 32) & ~int64_t{63};
  const auto baseline = static_cast<int>(std::lround(baselineY));
  drawing.Draw(img_, pen, baseline, ink, s);
}

bool canvas::ready() const { return ctx_ != nullptr && scale_ > 0 && std::isfinite(scale_); }

fontstore::Face& canvas::face(double size, bool bold) {
  auto [at, added] = faces_.try_emplace(faceKey{size, bold});
  if (added) {
    auto [made, err] = fontstore::newFace(bold, size * scale_);
    if (err) {
      faces_.erase(at);
      // The embedded fonts always parse; a failure here is a broken build, reported by the
      // handler guard that catches it.
      throw CheckFailure(err.Text());
    }
    at->second = std::move(made);
  }
  return *at->second;
}

}  // namespace corvan::panelkit
