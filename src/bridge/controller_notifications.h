// The host's component handler of one instance and the notifications sent through it: edit
// gestures, the latency change and the editor's "project modified" mark.
#pragma once

#include <cstdint>

#include "bridge/instance_registry.h"
#include "framework/errors/error.h"

namespace corvan::bridge {

class componentImpl;

// Stores `handler` (null clears the slot) with one reference of its own and releases the one
// held for the previous handler. Setting the same handler again leaves its count as it was.
void setComponentHandler(componentWrapper& wrapper, void* handler);
// Drops the stored handler; the final release of the instance calls it.
void releaseComponentHandler(componentWrapper& wrapper);
// The stored handler with one extra reference for the caller, or null.
void* retainComponentHandler(componentWrapper& wrapper);

// [whichever thread makes the edit] Each call holds a reference to the handler for its
// duration and calls the host outside handlerMu; without a handler nothing happens. The host's
// answers are dropped.
void notifyParamBeginEdit(componentWrapper& wrapper, uint32_t id);
void notifyParamPerformEdit(componentWrapper& wrapper, uint32_t id, double normalized);
void notifyParamEndEdit(componentWrapper& wrapper, uint32_t id);
void notifyLatencyChanged(componentWrapper& wrapper);
// IComponentHandler2::setDirty(true). "not implemented" without a handler, when the host has
// no IComponentHandler2 or when it answers anything but kResultOk.
Error markEditorDirty(componentWrapper& wrapper);

// When the processor offers LatencyChangeProcessor, gives it a notifier that reaches the
// host through `wrapper`. The processor lives inside the wrapper, so the notifier can hold the
// wrapper by plain reference.
void connectLatencyNotifier(componentWrapper& wrapper, componentImpl& component);

}  // namespace corvan::bridge
