// Pixel-exact goldens of the canvas: the reverb's panel (title, two dials, one choice, as the
// controls paint them) in two states at scales 1 and 2, and a sheet of text at scales 1 and
// 1.5. On a mismatch the rendered and difference images go to build/panelkit_canvas_golden.
// Regenerate after a deliberate change with
//   TOVRA_REGENERATE_GOLDEN=1 build/release/tests/panelkit/panelkit_test
//   --gtest_filter='CanvasGoldenTest.*'
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "panelkit/canvas/canvas.h"
#include "panelkit/canvas/pixel_image.h"
#include "panelkit/canvas/reverb_panel_scene.h"
#include "support/golden/golden.h"

namespace corvan::panelkit {
namespace {

using testing::pixelImage;
using testing::reverbPanel;

std::string goldenPath(const std::string& name) {
  return std::string(TOVRA_TEST_DATA_DIR) + "/panelkit/canvas/" + name + ".png";
}

template <typename Paint>
void expectGolden(const std::string& name, int width, int height, double scale, Paint paint) {
  pixelImage image(static_cast<int>(std::lround(width * scale)),
                   static_cast<int>(std::lround(height * scale)));
  canvas surface;
  surface.target(image.target(), scale);
  paint(surface);
  corvan::testing::ExpectMatchesGolden(image.rgba(), goldenPath(name), "panelkit_canvas_golden",
                                       name);
}

reverbPanel focusedAndDisabled() {
  reverbPanel panel;
  panel.title = "Tovra Reverb (Retained)";
  panel.dials[0].focused = true;
  panel.dials[0].value = 1;
  panel.dials[0].valueText = "10 s";
  panel.dials[1].disabled = true;
  panel.dials[1].value = 0;
  panel.dials[1].valueText = "0 %";
  panel.algorithm.focused = true;
  panel.algorithm.text = "NRev + JCRev";
  return panel;
}

TEST(CanvasGoldenTest, ReverbPanel) {
  for (int scale : {1, 2}) {
    const std::string suffix = "@" + std::to_string(scale) + "x";
    expectGolden("reverb_panel" + suffix, 320, 196, scale,
                 [](canvas& surface) { paintReverbPanel(surface, reverbPanel{}); });
    expectGolden("reverb_panel_focused_disabled" + suffix, 320, 196, scale,
                 [](canvas& surface) { paintReverbPanel(surface, focusedAndDisabled()); });
  }
}

void paintTextSheet(canvas& surface) {
  surface.clear(colorBackground);
  // The three sizes in both weights, kerned pairs among them.
  surface.text(8, 18, titleSize, true, alignLeft, colorText, "Tovra Reverb AV Ty");
  surface.text(8, 36, textSize, false, alignLeft, colorLabel, "Algorithm T60 Mix 0.8 s");
  surface.text(8, 52, textSize, true, alignLeft, colorText, "800 ms 30 % 2.5 kHz");
  surface.text(8, 66, scaleSize, false, alignLeft, colorQuiet, "10 ms 10 s Low High");
  // The alignments about one anchor line.
  surface.fill({100, 72, 1, 48}, colorBorder);
  surface.text(100, 86, textSize, false, alignLeft, colorText, "left");
  surface.text(100, 101, textSize, false, alignCenter, colorAccent, "centre");
  surface.text(100, 116, textSize, false, alignRight, colorSecond, "right");
  // Translucent ink over a shape, and text cut by the right edge.
  surface.round({8, 124, 70, 20}, 4, colorBody);
  surface.text(14, 138, textSize, true, alignLeft, {0xE8, 0x60, 0x4C, 128}, "half ink");
  surface.text(170, 138, textSize, false, alignLeft, colorError, "clipped at the edge");
}

TEST(CanvasGoldenTest, TextSheet) {
  expectGolden("text_sheet@1x", 200, 150, 1, paintTextSheet);
  expectGolden("text_sheet@1.5x", 200, 150, 1.5, paintTextSheet);
}

}  // namespace
}  // namespace corvan::panelkit
