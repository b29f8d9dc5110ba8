// The anti-aliased scanline rasterizer: collects the cells of an outline and sweeps them row
// by row into a coverage row.
#pragma once

#include <array>
#include <cstdint>

#include "renderer/raster/cell_store.h"
#include "renderer/raster/coverage_row.h"

namespace corvan::renderer::raster {

enum class FillingRule : uint8_t { FillNonZero = 0, FillEvenOdd = 1 };

// The only line clipper in use: it passes every segment through, because clipping happens
// per span in the renderer base.
class NoClipper {
 public:
  void ClipBox(int64_t, int64_t, int64_t, int64_t) {}
  void MoveTo(int64_t x, int64_t y) {
    x1_ = x;
    y1_ = y;
  }
  void LineTo(CellStore& outline, int64_t x, int64_t y) {
    outline.Line(x1_, y1_, x, y);
    x1_ = x;
    y1_ = y;
  }

 private:
  int64_t x1_ = 0;
  int64_t y1_ = 0;
};

class CoverageRasterizer {
 public:
  enum class Status : uint8_t { Initial = 0, MoveTo = 1, LineTo = 2, Closed = 3 };

  CoverageRasterizer();

  void Reset();
  void ClipBox(double x1, double y1, double x2, double y2);
  void SetFillingRule(FillingRule rule) { fillingRule_ = rule; }
  void SetAutoClose(bool auto_close) { autoClose_ = auto_close; }
  // Replaces the coverage transfer table: gamma[i] = truncate(clamp(f(i / 255) × 255, 0, 255)).
  template <typename Function>
  void SetGamma(Function&& f) {
    for (int i = 0; i < 256; ++i) {
      double v = f(i / 255.0) * 255.0;
      // Written so that NaN also becomes 0 (a cast of NaN is undefined).
      v = v > 0 ? (v < 255 ? v : 255) : 0;
      gamma_[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
    }
  }
  uint8_t Gamma(int i) const { return gamma_[static_cast<size_t>(i)]; }

  void AddVertex(unsigned cmd, double x, double y);
  void MoveToD(double x, double y);
  void LineToD(double x, double y);
  // Whole-pixel variants of the above.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void ClosePolygon();

  bool RewindRows();
  bool SweepRow(CoverageRow& row);

  int64_t MinX() const { return outline_.MinX(); }
  int64_t MaxX() const { return outline_.MaxX(); }
  int64_t MinY() const { return outline_.MinY(); }
  int64_t MaxY() const { return outline_.MaxY(); }
  const CellStore& Outline() const { return outline_; }

  // The coverage of an accumulated cover/area value under the filling rule.
  uint8_t CalculateAlpha(int64_t area) const;

 private:
  void moveToFixed(int64_t x, int64_t y);
  void lineToFixed(int64_t x, int64_t y);

  CellStore outline_;
  NoClipper clipper_;
  std::array<uint8_t, 256> gamma_;
  FillingRule fillingRule_ = FillingRule::FillNonZero;
  bool autoClose_ = true;
  int64_t startX_ = 0;
  int64_t startY_ = 0;
  Status status_ = Status::Initial;
  int64_t scanY_ = 0;
};

}  // namespace corvan::renderer::raster
