// What one class offers as an edit controller: its parameters and its program lists, read
// from a fresh instance exactly as a host reads them.
#pragma once

#include <cstdio>
#include <string>

#include "vst3/plugin_base.h"

namespace tovra::tool {

// Creates an instance of the class, initializes it and prints its parameters and programs.
// Returns a one-line reason on failure, or "".
std::string PrintParametersAndPrograms(corvan::vst3::IPluginFactory* factory, const char* cid,
                                       std::FILE* out);

// UTF-16 from the host interface to UTF-8 for the terminal.
std::string FromUTF16(const char16_t* text, size_t capacity);

}  // namespace tovra::tool
