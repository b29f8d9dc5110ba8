// One finished diagnostic line to standard error, for failures a host must survive: the line is
// the only trace they leave.
#pragma once

#include <string_view>

namespace corvan::plugin {

// Writes a finished diagnostic to standard error with as few writes as the system allows (one,
// unless it is interrupted), so lines from several threads never interleave mid-line. Allocates
// nothing, so it still works when the failure was an exhausted heap.
void writeDiagnostic(std::string_view text) noexcept;

}  // namespace corvan::plugin
