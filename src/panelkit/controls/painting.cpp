// How each control kind paints itself with its look. Disabled controls draw every accent,
// text and label colour in the quiet colour.
#include "panelkit/controls/painting.h"

#include <cmath>

#include "panelkit/canvas/text_width.h"
#include "panelkit/canvas/theme.h"
#include "panelkit/controls/buttons.h"
#include "panelkit/controls/choice.h"
#include "panelkit/controls/dial.h"
#include "panelkit/entry/entry_view.h"

namespace corvan::panelkit {

namespace {

// Draws dials, choices, buttons and number fields from their geometry and a look, and works out
// where a dial's end texts fit. Box-like controls start with paintRowFrame and add their own marks
// and text over it. Later shapes cover earlier ones, so the order of the drawing calls matters
// throughout.
Color unless(bool disabled, Color ink) { return disabled ? colorQuiet : ink; }

rect grown(const rect& area, double by) {
  return {area.x - by, area.y - by, area.w + 2 * by, area.h + 2 * by};
}

// A one-unit vertical separator inside the box at x.
void separator(canvas& on, const rect& box, double x) {
  on.fill({x, box.y + 1, 1, box.h - 2}, colorBorder);
}

bool overlaps(const rect& a, const rect& b) {
  // Strict comparisons: areas that only share an edge do not overlap.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void paintRowFrame(canvas& on, const row& shape, const look& with) {
  const rect& box = shape.box;
  if (shape.labelX > 0) {
    on.text(shape.labelX, box.y + box.h / 2 + 4.5, textSize, false, alignLeft,
            unless(with.disabled, colorLabel), shape.base.label());
  }
  if (with.focused) {
    // The background shape covers all but the outer 1.5 units of the focus shape, which leaves a
    // ring; the box itself must come after both.
    on.round(grown(box, 2.5), 6.5, colorFocus);
    on.round(grown(box, 1), 5, colorBackground);
  }
  on.box(box, 4, colorBody, colorBorder);
}

void paintValue(canvas& on, const widget& w, const look& with, double x, double baseline,
                const std::string& text) {
  // An open entry takes the place of the value text, so the two are never drawn over each other.
  if (with.entry) {
    if (const std::optional<rect> area = w.field()) paintEntry(on, *area, *with.entry);
    return;
  }
  on.text(x, baseline, textSize, true, alignCenter, unless(with.disabled, colorText), text);
}

caption newCaption(const std::string& text, align alignment, double x, double baseline) {
  if (text.empty()) return {};
  const double width = textWidth(scaleSize, false, text);
  double left = x;
  if (alignment == alignCenter) left = x - width / 2;
  if (alignment == alignRight) left = x - width;
  // The box reaches 7.5 above the baseline and 2.2 below it; ends uses it to test for collisions.
  return {text, x, baseline, alignment, {left, baseline - 7.5, width, 9.7}};
}

std::pair<caption, caption> dialWidget::ends() const {
  if (low.empty() && high.empty()) return {};
  // The sweep ends 45 degrees below the horizontal, so its ends lie this far from the centre both
  // ways, about 17 for a radius of 24.
  const double e = r * std::sqrt(2.0) / 2;
  caption lowText = newCaption(low, alignCenter, x - e, y + r + 14.5);
  caption highText = newCaption(high, alignCenter, x + e, y + r + 14.5);
  const rect value = valueField();
  const bool apart =
      low.empty() || high.empty() || highText.box.x >= lowText.box.x + lowText.box.w + 3;
  const bool clear = (low.empty() || !overlaps(lowText.box, value)) &&
                     (high.empty() || !overlaps(highText.box, value));
  // Under the sweep's ends is the first choice, kept only if the texts are at least 3 units apart
  // and both miss the value field. Otherwise they move out beside the knob.
  if (apart && clear) return {lowText, highText};
  const double b = y + e + 2.65;
  // Half the width of the focus disc, of radius r + 5.5, at the height of the text's top edge,
  // plus a gap of 1.5. The disc narrows below that edge, so the whole text clears it. For a radius
  // of 24 this is about 28.4.
  const double d = std::sqrt((r + 5.5) * (r + 5.5) - (b - 7.5 - y) * (b - 7.5 - y)) + 1.5;
  return {newCaption(low, alignRight, x - d, b), newCaption(high, alignLeft, x + d, b)};
}

void dialWidget::paint(canvas& on, const look& with) {
  const bool off = with.disabled;
  if (with.focused) {
    on.disc(x, y, r + 5.5, colorFocus);
    on.disc(x, y, r + 4, colorBackground);
  }
  on.arc(x, y, r, sweepFrom, sweepTo, r / 5, colorTrack);
  const double pointing = angle(with.value);
  // At zero the arc would have no length to show, so it is left out.
  if (with.value > 0) on.arc(x, y, r, sweepFrom, pointing, r / 5, unless(off, colorAccent));
  // The body covers the middle up to 0.72 of the radius, and the pointer, which ends at 0.62, has
  // to be drawn after it.
  on.disc(x, y, 0.72 * r, colorBody);
  const double dx = std::cos(pointing);
  const double dy = std::sin(pointing);
  const point pointer[] = {{x + dx * 0.3 * r, y + dy * 0.3 * r},
                           {x + dx * 0.62 * r, y + dy * 0.62 * r}};
  on.line(pointer, std::max(2.0, r / 10), unless(off, colorText));
  on.text(x, y - r - 12, textSize, false, alignCenter, unless(off, colorLabel), base.label());
  const auto [lowEnd, highEnd] = ends();
  for (const caption* end : {&lowEnd, &highEnd}) {
    if (!end->text.empty()) {
      on.text(end->x, end->baseline, scaleSize, false, end->align, colorQuiet, end->text);
    }
  }
  paintValue(on, *this, with, x, valueY + 4, base.shown(with.value));
}

void choiceWidget::paint(canvas& on, const look& with) {
  const rect& box = row.box;
  paintRowFrame(on, row, with);
  // The line fills the last unit of the typed-value field, which ends 24 units before the box
  // does.
  if (!values.empty()) separator(on, box, box.x + box.w - 25);
  if (with.entry) {
    if (const std::optional<rect> area = field()) paintEntry(on, *area, *with.entry);
  } else {
    on.text(box.x + 9, box.y + 16.5, textSize, false, alignLeft, unless(with.disabled, colorText),
            text(with.value));
  }
  const double a = box.x + box.w - 14;
  const point chevron[] = {{a - 4, box.y + 10}, {a, box.y + 14}, {a + 4, box.y + 10}};
  on.line(chevron, 1.5, unless(with.disabled, colorLabel));
}

void buttonWidget::paint(canvas& on, const look& with) {
  const rect& box = row.box;
  paintRowFrame(on, row, with);
  Color ink = unless(with.disabled, colorText);
  if (with.pressed) {
    // Painted over the finished frame, so the text must follow it and change to a colour that
    // reads on the accent.
    on.round(box, 4, colorAccent);
    ink = colorOnAccent;
  }
  on.text(box.x + box.w / 2, box.y + 16.5, textSize, false, alignCenter, ink, row.base.label());
}

void numberFieldWidget::paint(canvas& on, const look& with) {
  const rect& box = row.box;
  paintRowFrame(on, row, with);
  const Color mark = unless(with.disabled, colorLabel);
  // The centres of the minus and plus signs and the sign size.
  double minusX = box.x + 12.5;
  double minusY = box.y + 12;
  double plusX = box.x + box.w - 12.5;
  double plusY = box.y + 12;
  double half = 4;
  if (stacked > 0) {
    const double column = box.x + box.w - stacked;
    separator(on, box, column);
    on.fill({column + 1, box.y + box.h / 2, stacked - 2, 1}, colorBorder);
    // The separator takes the column's first unit, so the signs are centred in what is left: in a
    // column of 20 they sit 10.5 from its left edge.
    minusX = plusX = column + stacked / 2 + 0.5;
    plusY = box.y + box.h / 4;
    minusY = box.y + 3 * box.h / 4;
    // Narrow columns shrink the signs: a width of 12 gives 3, and from 14 upwards the usual 4
    // applies.
    half = std::min(4.0, stacked / 2 - 3);
  } else {
    separator(on, box, box.x + fieldButton);
    separator(on, box, box.x + box.w - 25);
  }
  const point minus[] = {{minusX - half, minusY}, {minusX + half, minusY}};
  const point plusAcross[] = {{plusX - half, plusY}, {plusX + half, plusY}};
  const point plusDown[] = {{plusX, plusY - half}, {plusX, plusY + half}};
  on.line(minus, 1.5, mark);
  on.line(plusAcross, 1.5, mark);
  on.line(plusDown, 1.5, mark);
  const std::optional<rect> area = field();
  // Centred on the field rather than the box, since stacked buttons take space on one side only.
  paintValue(on, *this, with, area->x + area->w / 2, box.y + 16.5, row.base.shown(with.value));
}

}  // namespace corvan::panelkit
