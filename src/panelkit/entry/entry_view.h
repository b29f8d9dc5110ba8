// Where the text entry's characters sit in a control's field, and how the entry is painted
// there: bold size-12 text centred in the field, the selection behind it, a caret line.
#pragma once

#include <cstddef>

#include "panelkit/canvas/canvas.h"
#include "panelkit/entry/text_entry.h"

namespace corvan::panelkit {

// The x of position i (0 .. length) of the entry's text in `field`.
double entryX(const entry& typed, const rect& field, size_t i);
// The position whose x is nearest to `x`, the first of equally near ones.
size_t nearestPosition(const entry& typed, const rect& field, double x);
void paintEntry(canvas& on, const rect& field, const entry& typed);

}  // namespace corvan::panelkit
