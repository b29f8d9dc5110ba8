// Definitions of the native window's fixed errors.
#include "native/errors.h"

namespace corvan::native {

const Error ErrUnsupported = Error::New("native: unsupported");
const Error ErrParentGone = Error::New("native: parent window is gone");
const Error ErrClosed = Error::New("native: window closed");
const Error ErrFormat = Error::New("pixfmt: unsupported pixel format");

}  // namespace corvan::native
