// The process-wide handle registry behind view ids and timer ids: handles from 1 upwards,
// never reused, never 0. Entries are kept as shared pointers so a handler can keep using one
// while another thread deletes its handle. Safe from any thread.
#pragma once

#include <functional>
#include <memory>

#include "bridge/handlers.h"

namespace corvan::bridge {

enum class HandleKind { View, Timer };

// The entry of a timer handle: its tick, and the object that must outlive the tick (the view's
// bridge, whose editor may make the host release the view, or the instance). A tick whose
// owner is gone does nothing.
struct editorTick {
  std::function<void()> tick;
  std::weak_ptr<void> owner;
};

HandleID addHandle(HandleKind kind, std::shared_ptr<void> entry);

// The entry of a handle of the given kind. A handle without an entry, or with an entry of the
// other kind, is a failure inside the calling handler: this throws.
std::shared_ptr<void> lookUpHandle(HandleID handle, HandleKind kind);

// The entry as the type its kind stands for (the kind check makes the cast sound).
template <typename Entry>
std::shared_ptr<Entry> lookUpHandleAs(HandleID handle, HandleKind kind) {
  return std::static_pointer_cast<Entry>(lookUpHandle(handle, kind));
}

// Forgets a handle; its entry is destroyed outside the registry's lock. Unknown handles are
// ignored.
void deleteHandle(HandleID handle);

}  // namespace corvan::bridge
