// Measuring text for layout, from any thread.
#pragma once

#include <string_view>

namespace corvan::panelkit {

// The advance width of the UTF-8 text `s` in logical units at scale 1 (so the same at every
// scale), with 1/64 resolution and not rounded to whole units; 0 for an empty text or a size
// outside (0, fontstore::maxFaceSize]. Faces are
// made once per size and weight and kept for the process in a cache under one mutex, which is
// held for the lookup, the face creation and the measurement.
double textWidth(double size, bool bold, std::string_view s);

}  // namespace corvan::panelkit
