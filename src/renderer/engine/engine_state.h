// The engine's state and renderer objects. They refer to each other, so the state lives at a
// fixed address behind the engine handle.
#pragma once

#include "renderer/color.h"
#include "renderer/engine/engine_2d.h"
#include "renderer/geometry/affine.h"
#include "renderer/geometry/curve_converter.h"
#include "renderer/geometry/path_storage.h"
#include "renderer/geometry/stroke_converter.h"
#include "renderer/pixels/clip_renderer.h"
#include "renderer/pixels/pixel_format_rgba.h"
#include "renderer/pixels/row_buffer.h"
#include "renderer/raster/coverage_rasterizer.h"
#include "renderer/raster/coverage_row.h"

namespace corvan::renderer::engine {

struct ClipBoxF {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

using CurveStage = geometry::CurveConverter<geometry::PathStorage>;
using StrokeStage = geometry::StrokeConverter<CurveStage>;

struct EngineState {
  EngineState()
      : curveConverter(path),
        strokeConverter(curveConverter),
        fillChain(curveConverter, transform),
        strokeChain(strokeConverter, transform) {}
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  pixels::RowBuffer rows;
  ClipBoxF clipBox;
  BlendMode blendMode = BlendMode::BlendAlpha;
  double masterAlpha = 1;
  double antiAliasGamma = 1;
  bool antiAliasOff = false;
  // No separate high-precision blender exists; the flag is kept so that the option round-trips.
  bool highPrecisionPlainBlend = false;
  Color fillColor = Black;
  Color lineColor = Black;
  GradientFlag fillGradientFlag = GradientFlag::Solid;
  GradientFlag lineGradientFlag = GradientFlag::Solid;
  double lineWidth = 1;
  LineCap lineCap = LineCap::CapRound;
  LineJoin lineJoin = LineJoin::JoinRound;
  bool evenOddFlag = false;

  geometry::PathStorage path;
  geometry::Affine transform;
  CurveStage curveConverter;
  StrokeStage strokeConverter;
  geometry::TransformConverter<CurveStage> fillChain;
  geometry::TransformConverter<StrokeStage> strokeChain;

  raster::CoverageRasterizer rasterizer;
  raster::CoverageRow scanline;
  pixels::PixelFormatRGBA pixfmt;
  pixels::ClipRenderer clipRenderer;
  // False for an image without pixels: then every drawing call draws nothing.
  bool hasRenderers = false;
};

}  // namespace corvan::renderer::engine
