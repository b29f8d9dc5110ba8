// Painting helpers shared by the control kinds.
#pragma once

#include "panelkit/canvas/canvas.h"
#include "panelkit/controls/widget.h"

namespace corvan::panelkit {

// The caption at labelX, the focus ring and the box of a box-like control.
void paintRowFrame(canvas& on, const row& shape, const look& with);
// The open text entry in the control's field, or else `text` centred as a value is (bold).
void paintValue(canvas& on, const widget& w, const look& with, double x, double baseline,
                const std::string& text);

}  // namespace corvan::panelkit
