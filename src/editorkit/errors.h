// The editor kit's fixed errors, compared by identity with corvan::Is.
#pragma once

#include "errors/error.h"

namespace corvan::editorkit {

// Attach with a platform the kit does not take, no parent, or while a window is open.
extern const Error ErrInvalidAttachment;
// The editor was removed while the host was registering its timer.
extern const Error ErrRemovedDuringTimerRegistration;
// The editor was removed (or attached again) while it was attaching.
extern const Error ErrRemovedDuringAttachment;
// The host's parent window went away while the editor was attaching.
extern const Error ErrParentDestroyedDuringAttachment;
// A host size with a side of 0 or less.
extern const Error ErrInvalidSize;
// A host size other than the one a fixed-size editor wants.
extern const Error ErrFixedSize;
// A content scale outside the editor's bounds, or one the content's size cannot take.
extern const Error ErrScaleOutOfRange;
// A content scale other than 1 for an editor that does not scale.
extern const Error ErrScalingNotSupported;

}  // namespace corvan::editorkit
