// `tovra snapshot OUT.png [BUNDLE] [options]`: the plug-in's editor, opened as a host opens it
// but attached off-screen, so no display is needed; the frame it presents is written as a PNG.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tovra::tool {

// `words` are the arguments after "snapshot". Returns the exit status: 0 with one line on
// `out`, or 1 with one line on `errors`.
int RunSnapshot(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors);

}  // namespace tovra::tool
