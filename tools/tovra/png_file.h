// Writing a picture as an 8-bit RGBA PNG file through libpng.
#pragma once

#include <string>

#include "tools/tovra/editor_host.h"

namespace tovra::tool {

// Empty on success, otherwise the one-line reason. The path is opened for writing like any
// tool opens it (a link is followed, a device is written to) and never removed, even when the
// write fails half-way.
std::string WritePng(const std::string& path, const Picture& picture);

}  // namespace tovra::tool
