// FreeType's numeric errors as our error values.
#pragma once

#include <string_view>

#include "errors/error.h"

namespace corvan::fontstore {

// "fontstore: <what>: FreeType error <code>"; success (no error) for code 0.
Error freetypeError(std::string_view what, int code);

}  // namespace corvan::fontstore
