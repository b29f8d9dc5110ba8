// Text entry geometry and painting.
#include "panelkit/entry/entry_view.h"

#include <cmath>

#include "panelkit/canvas/text_width.h"
#include "panelkit/canvas/theme.h"

namespace corvan::panelkit {

namespace {

// Measures with the same size and bold flag that paintEntry draws with; if they differed, the
// caret and selection would drift off the characters.
double widthOf(std::u32string_view text) { return textWidth(textSize, true, toUTF8(text)); }

}  // namespace

double entryX(const entry& typed, const rect& field, size_t i) {
  const std::u32string_view text = typed.text;
  // In a field at x 10 and 100 wide, text 40 wide starts at 10 + 50 - 20 = 40 and ends at 80.
  return field.x + field.w / 2 - widthOf(text) / 2 + widthOf(text.substr(0, i));
}

size_t nearestPosition(const entry& typed, const rect& field, double x) {
  size_t best = 0;
  double bestDistance = INFINITY;
  // The bound is inclusive because the position after the last character counts too; empty text
  // gives 0.
  for (size_t i = 0; i <= typed.text.size(); ++i) {
    const double distance = std::abs(entryX(typed, field, i) - x);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void paintEntry(canvas& on, const rect& field, const entry& typed) {
  on.box(field, 4, colorBody, colorAccent);
  const double middle = field.y + field.h / 2;
  if (typed.hasSelection()) {
    const double from = entryX(typed, field, typed.selectionStart());
    const double to = entryX(typed, field, typed.selectionEnd());
    // Filled before the text is drawn, so the characters stay visible on top of the selection.
    on.fill({from, middle - 8, to - from, 16}, mix(colorBody, colorAccent, 0.45));
  }
  on.text(entryX(typed, field, 0), middle + 4.5, textSize, true, alignLeft, colorText,
          toUTF8(typed.text));
  on.fill({entryX(typed, field, typed.caret), middle - 8, 1, 16}, colorText);
}

}  // namespace corvan::panelkit
