// Counts the calls the LV2 binary makes into the display and font libraries its editor code
// links: this test program defines the two entry points (exported, so they come first in the
// loader's lookup) and the counts must stay 0 for the DSP binary.
#pragma once

namespace corvan::lv2::testing {

int DisplayConnections();
int FontRasterizerStarts();

}  // namespace corvan::lv2::testing
