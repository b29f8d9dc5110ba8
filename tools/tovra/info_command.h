// `tovra info [BUNDLE]`: the factory's vendor record and every class it offers.
#pragma once

#include <cstdio>
#include <string>

namespace tovra::tool {

// Prints to `out`; errors go to `errors` as one line. Returns the exit status.
int RunInfo(const std::string& bundlePath, std::FILE* out, std::FILE* errors);

}  // namespace tovra::tool
