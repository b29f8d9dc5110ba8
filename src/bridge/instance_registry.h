// The registry of live instances: component id -> componentWrapper. Lookups are lock-free and
// allocation-free (the audio thread does one on every process call); writers are serialized
// and publish a fresh immutable array.
#pragma once

#include <atomic>
#include <memory>
#include <shared_mutex>
#include <vector>

#include "bridge/component.h"
#include "bridge/handlers.h"
#include "bridge/reader_sections.h"

namespace corvan::bridge {

// One instance. Owned by the registry from creation to its final release; a handler holding
// a reference keeps it alive past an unregistration on another thread.
struct componentWrapper {
  std::unique_ptr<Component> component;
  void* handle = nullptr;  // the host-side component object
  ComponentID id = 0;
  // The host's IComponentHandler, one reference held while set. Guarded by handlerMu, held
  // only to read or swap the pointer and take a reference (shared to read, exclusive to
  // swap); the host is always called outside it.
  void* componentHandler = nullptr;
  std::shared_mutex handlerMu;

  // Stores `handler` (one reference taken; null clears) and releases the one it replaces.
  void setComponentHandler(void* handler);
  void releaseComponentHandler() { setComponentHandler(nullptr); }
  // The stored handler with one extra reference for the caller, or null.
  void* retainComponentHandler();

  // Host notifications; dropped silently without a handler, the host's result ignored.
  void notifyParamBeginEdit(uint32_t parameterID);
  void notifyParamPerformEdit(uint32_t parameterID, double normalized);
  void notifyParamEndEdit(uint32_t parameterID);
  void notifyLatencyChanged();
  // Asks the host to mark the project modified: "not implemented" without a handler or when
  // the host refuses (no IComponentHandler2 included).
  Error markEditorDirty();
};

// Takes the next id (1, 2, …; never reused), stores it in the wrapper and publishes it.
ComponentID registerComponent(std::shared_ptr<componentWrapper> wrapper);

// Removes an id and returns its wrapper; null for 0, an unknown or an already released id.
std::shared_ptr<componentWrapper> unregisterComponent(ComponentID id);

// Frees the published and retired arrays with what they still hold, and the writers' record.
// Only for the library's own unloading, when no host call can come any more.
void releaseInstanceRegistry() noexcept;

// [any thread, audio included] The live wrapper for an id, or null. No lock, no allocation:
// a reader section around one load of the published array, and a reference-count increment.
std::shared_ptr<componentWrapper> getComponent(ComponentID id) noexcept;

namespace registry_detail {
struct ComponentTable {
  std::vector<std::shared_ptr<componentWrapper>> slots;  // slot 0 always empty
};
// The published array; only instance_registry.cpp replaces it.
extern constinit std::atomic<const ComponentTable*> componentTable;
}  // namespace registry_detail

// [any thread, audio included] getComponent for one call's duration without touching the
// wrapper's reference count or any shared counter: the lease stays inside a reader section
// until it ends, so the array it found (which holds a reference to the wrapper) is not freed,
// even when the id is unregistered meanwhile. For the process call, where every atomic
// read-modify-write costs as much as a hundred instructions; hold it only for the call.
class componentLease {
 public:
  // Inline: the process call takes one per block, and the lookup is a few loads.
  explicit componentLease(ComponentID id) noexcept {
    const registry_detail::ComponentTable* table =
        registry_detail::componentTable.load(std::memory_order_acquire);
    if (id != 0 && table != nullptr && id < table->slots.size()) {
      wrapper_ = table->slots[id].get();
    }
  }
  componentLease(const componentLease&) = delete;
  componentLease& operator=(const componentLease&) = delete;

  // The live wrapper, or null.
  componentWrapper* get() const noexcept { return wrapper_; }

 private:
  readerSection reading_;  // entered before the array is loaded
  componentWrapper* wrapper_ = nullptr;
};

}  // namespace corvan::bridge
