// The reverb's panel (title, two dials, one choice) painted with canvas calls in the order
// the dial and the choice paint themselves. The golden images and the benchmark draw it, the
// benchmark also through a cairo peer with the same calls, so `Surface` is any type with the
// canvas's drawing operations.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "panelkit/canvas/geometry.h"
#include "panelkit/canvas/theme.h"

namespace corvan::panelkit::testing {

// Paints a fixed picture of a plug-in panel from plain structs that hold positions, texts and
// normalized values, with no widgets or parameters behind them. paintReverbPanel clears the
// surface, draws the title and its rule, then hands each dial to paintDial and the choice to
// paintChoice. Later calls cover earlier ones, so the order of drawing is part of the picture.
// Coordinates are logical units with y pointing down.
struct dialLook {
  double x = 0;
  double y = 93;
  double value = 0;  // normalized
  std::string label;
  std::string valueText;
  bool focused = false;
  bool disabled = false;
};

struct choiceLook {
  rect box{80, 158, 226, 24};
  double labelX = 14;
  std::string label;
  std::string text;
  bool focused = false;
  bool disabled = false;
};

struct reverbPanel {
  double width = 320;
  std::string title = "Tovra Reverb";
  // The centres lie at thirds of the default 320 width. They are stored as numbers, so changing
  // `width` moves only the right end of the title's rule.
  std::array<dialLook, 2> dials{
      {{320.0 / 3, 93, 0.39, "T60", "500 ms"}, {640.0 / 3, 93, 0.3, "Mix", "30 %"}}};
  choiceLook algorithm{{80, 158, 226, 24}, 14, "Algorithm", "NRev"};
};

constexpr double dialRadius = 24;
// With y down, the sweep runs clockwise from 135° at the lower left, over the top, to 405° at the
// lower right.
constexpr double sweepStart = 3 * std::numbers::pi / 4;
constexpr double sweepEnd = 9 * std::numbers::pi / 4;

template <typename Surface>
void paintDial(Surface& surface, const dialLook& dial) {
  const double r = dialRadius;
  auto tone = [&dial](Color enabled) { return dial.disabled ? colorQuiet : enabled; };
  // The background disc covers all but the rim of the focus disc, leaving a ring from r + 4 to r +
  // 5.5.
  if (dial.focused) {
    surface.disc(dial.x, dial.y, r + 5.5, colorFocus);
    surface.disc(dial.x, dial.y, r + 4, colorBackground);
  }
  surface.arc(dial.x, dial.y, r, sweepStart, sweepEnd, r / 5, colorTrack);
  // The value takes its share of the 270° sweep: 0.39 gives 135 + 105.3 = 240.3°.
  const double angle = sweepStart + 3 * std::numbers::pi / 2 * dial.value;
  if (dial.value > 0) surface.arc(dial.x, dial.y, r, sweepStart, angle, r / 5, tone(colorAccent));
  surface.disc(dial.x, dial.y, 0.72 * r, colorBody);
  const std::array<point, 2> pointer{{
      {dial.x + std::cos(angle) * 0.3 * r, dial.y + std::sin(angle) * 0.3 * r},
      {dial.x + std::cos(angle) * 0.62 * r, dial.y + std::sin(angle) * 0.62 * r},
  }};
  surface.line(pointer, std::max(2.0, r / 10), tone(colorText));
  surface.text(dial.x, dial.y - r - 12, textSize, false, alignCenter, tone(colorLabel), dial.label);
  const double valueY = dial.y + r + 14;
  surface.text(dial.x, valueY + 4, textSize, true, alignCenter, tone(colorText), dial.valueText);
}

template <typename Surface>
void paintChoice(Surface& surface, const choiceLook& choice) {
  const rect& box = choice.box;
  if (choice.labelX > 0) {
    surface.text(choice.labelX, box.y + box.h / 2 + 4.5, textSize, false, alignLeft,
                 choice.disabled ? colorQuiet : colorLabel, choice.label);
  }
  if (choice.focused) {
    surface.round({box.x - 2.5, box.y - 2.5, box.w + 5, box.h + 5}, 6.5, colorFocus);
    surface.round({box.x - 1, box.y - 1, box.w + 2, box.h + 2}, 5, colorBackground);
  }
  surface.box(box, 4, colorBody, colorBorder);
  surface.text(box.x + 9, box.y + 16.5, textSize, false, alignLeft,
               choice.disabled ? colorQuiet : colorText, choice.text);
  // For the default box, a = 80 + 226 − 14 = 292, so the chevron spans x 288 to 296.
  const double a = box.x + box.w - 14;
  const std::array<point, 3> chevron{{{a - 4, box.y + 10}, {a, box.y + 14}, {a + 4, box.y + 10}}};
  surface.line(chevron, 1.5, choice.disabled ? colorQuiet : colorLabel);
}

template <typename Surface>
void paintReverbPanel(Surface& surface, const reverbPanel& panel) {
  surface.clear(colorBackground);
  surface.text(14, 24, titleSize, true, alignLeft, colorText, panel.title);
  surface.fill({14, 35, panel.width - 28, 1}, colorBorder);
  for (const dialLook& dial : panel.dials) paintDial(surface, dial);
  paintChoice(surface, panel.algorithm);
}

}  // namespace corvan::panelkit::testing
