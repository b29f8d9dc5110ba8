// The reverb's panel arrangement, usable for any number of controls: the dials side by side
// in one row, the choices in rows below them, on a panel of fixed width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panelkit/controls/description.h"
#include "panelkit/panel/layout.h"

namespace tovra::tovrapanel {

inline constexpr int32_t Width = 320;     // panel width
inline constexpr int32_t Height = 158;    // panel height without choice rows
inline constexpr int32_t RowHeight = 38;  // height added per choice row
inline constexpr double dialY = 93;       // y of the dials' centres
inline constexpr double margin = 14;      // left of the choice captions, right of their boxes
inline constexpr double listX = 80;       // x of the choice boxes
inline constexpr double listY = 158;      // y of the first choice box

// A panel titled `title` with a dial for each of `dials` and a choice row for each of `lists`,
// dials first: that is the focus order.
corvan::panelkit::Layout Layout(const std::string& title,
                                const std::vector<corvan::panelkit::Common>& dials,
                                const std::vector<corvan::panelkit::Common>& lists);

}  // namespace tovra::tovrapanel
