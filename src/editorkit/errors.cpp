// The editor kit's fixed errors.
#include "editorkit/errors.h"

namespace corvan::editorkit {

// Each error is created once here and returned by reference to that one object's identity, so
// matching does not depend on the message text. Namespace constants are file-local by default; the
// extern declarations in the included header make these visible elsewhere.
const Error ErrInvalidAttachment = Error::New("editorkit: invalid attachment");
const Error ErrRemovedDuringTimerRegistration =
    Error::New("editorkit: view removed during timer registration");
const Error ErrRemovedDuringAttachment = Error::New("editorkit: view removed during attachment");
const Error ErrParentDestroyedDuringAttachment =
    Error::New("editorkit: parent destroyed during attachment");
const Error ErrInvalidSize = Error::New("editorkit: invalid size");
const Error ErrFixedSize = Error::New("editorkit: the editor has a fixed size");
const Error ErrScaleOutOfRange = Error::New("editorkit: scale out of range");
const Error ErrScalingNotSupported = Error::New("editorkit: content scaling not supported");

}  // namespace corvan::editorkit
