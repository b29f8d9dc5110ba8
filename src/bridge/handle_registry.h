// The process-wide handle registry behind view ids and timer ids: handles from 1 upwards,
// never reused, never 0. Entries are kept as shared pointers so a handler can keep using one
// while another thread deletes its handle. Safe from any thread.
#pragma once

#include <memory>

#include "bridge/handlers.h"

namespace corvan::bridge {

enum class HandleKind { View, Timer };

HandleID addHandle(HandleKind kind, std::shared_ptr<void> entry);

// The entry of a handle of the given kind. A handle without an entry, or with an entry of the
// other kind, is a failure inside the calling handler: this throws.
std::shared_ptr<void> lookUpHandle(HandleID handle, HandleKind kind);

void deleteHandle(HandleID handle);

}  // namespace corvan::bridge
