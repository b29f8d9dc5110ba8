// The reverb panel's shapes and text drawn with cairo, as the benchmark's reference: the same
// background, title and rule, two dials with captions and values, and the choice.
#pragma once

#include <cairo.h>

#include <string>

namespace corvan::panelkit::bench {

class CairoPanel {
 public:
  CairoPanel(int width, int height, double scale);
  ~CairoPanel();
  CairoPanel(const CairoPanel&) = delete;
  CairoPanel& operator=(const CairoPanel&) = delete;

  // One full paint; `t60` and `mix` are the value texts, `algorithm` the choice's entry.
  void Paint(double t60Position, double mixPosition, const std::string& t60, const std::string& mix,
             const std::string& algorithm);

 private:
  void dial(double x, double y, double position, const char* caption, const std::string& value);
  void text(double x, double y, double size, bool bold, int align, const std::string& s);
  void color(unsigned rgb);

  cairo_surface_t* surface_;
  cairo_t* cr_;
  cairo_font_face_t* regular_ = nullptr;
  cairo_font_face_t* bold_ = nullptr;
  void* library_ = nullptr;  // the FreeType library the faces come from
  void* regularFace_ = nullptr;
  void* boldFace_ = nullptr;
  double scale_;
  int width_;
};

}  // namespace corvan::panelkit::bench
