// The native window's fixed errors, compared by identity with corvan::Is.
#pragma once

#include "errors/error.h"

namespace corvan::native {

// The platform or the operation is not offered (another platform, or a passive window).
extern const Error ErrUnsupported;
// The host destroyed the parent window (or the window itself) under us.
extern const Error ErrParentGone;
// The Window handle was closed; every later call is refused.
extern const Error ErrClosed;
// The pixel converter met a bits-per-pixel value it cannot write.
extern const Error ErrFormat;

}  // namespace corvan::native
