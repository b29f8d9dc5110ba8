// The solid-colour scanline renderer: hands every span of a swept row to a renderer base.
#pragma once

#include "renderer/color.h"
#include "renderer/raster/coverage_rasterizer.h"
#include "renderer/raster/coverage_row.h"

namespace corvan::renderer::raster {

template <typename RendererBase>
class SolidRowRenderer {
 public:
  explicit SolidRowRenderer(RendererBase& base) : base_(&base) {}

  void SetColor(const Color& c) { color_ = c; }
  void Prepare() {}

  void Render(const CoverageRow& row) {
    const int y = static_cast<int>(row.Y());
    for (int i = 1; i <= row.NumSpans(); ++i) {
      const Span& span = row.SpanAt(i);
      if (span.Len > 0) {
        base_->BlendSolidHspan(span.X, y, span.Len, color_, span.Covers);
      } else {
        // A run of one cover value, stored with a negative length.
        base_->BlendHline(span.X, y, span.X - span.Len - 1, color_, span.Covers[0]);
      }
    }
  }

 private:
  RendererBase* base_;
  Color color_;
};

// Sweeps the rasterizer's rows into the row container and renders each one.
template <typename Renderer>
void RenderRows(CoverageRasterizer& rasterizer, CoverageRow& row, Renderer& renderer) {
  if (!rasterizer.RewindRows()) return;
  row.Reset(rasterizer.MinX(), rasterizer.MaxX());
  renderer.Prepare();
  while (rasterizer.SweepRow(row)) renderer.Render(row);
}

}  // namespace corvan::renderer::raster
