// Published arrays are never modified. A replaced array is retired and freed once no reader
// can still be inside getComponent with it, or hold a lease on it: readers announce themselves in
// activeReaders around the load (a lease for its whole life), and a writer frees retired arrays
// only after seeing that count at zero after its own publication.
#include "bridge/instance_registry.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace corvan::bridge {
namespace {

struct ComponentTable {
  std::vector<std::shared_ptr<componentWrapper>> slots;  // slot 0 always empty
};

// All four are constant-initialized, so the registry works before any dynamic initializer
// of the library has run.
std::atomic<const ComponentTable*> componentTable{nullptr};
std::atomic<int> activeReaders{0};

struct Writers {
  // componentsMu: serializes registerComponent and unregisterComponent; nextID and the
  // retired list change only under it.
  std::mutex componentsMu;
  ComponentID nextID = 1;
  std::vector<const ComponentTable*> retired;
};

Writers& writers() {
  static Writers* instance = new Writers();  // never destroyed: handlers may run at exit
  return *instance;
}

// Called with componentsMu held.
void storeComponent(Writers& state, ComponentID id, std::shared_ptr<componentWrapper> wrapper) {
  const ComponentTable* current = componentTable.load(std::memory_order_acquire);
  auto* next = new ComponentTable();
  size_t length = current ? current->slots.size() : 0;
  if (id + 1 > length) length = id + 1;
  next->slots.resize(length);
  if (current) {
    for (size_t slot = 0; slot < current->slots.size(); ++slot) {
      next->slots[slot] = current->slots[slot];
    }
  }
  next->slots[id] = std::move(wrapper);
  // seq_cst: pairs with the readers' announcement, so a zero count seen below proves that
  // nobody still reads a retired array.
  componentTable.store(next, std::memory_order_seq_cst);
  if (current) state.retired.push_back(current);
  if (activeReaders.load(std::memory_order_seq_cst) == 0) {
    for (const ComponentTable* old : state.retired) delete old;
    state.retired.clear();
  }
}

}  // namespace

ComponentID registerComponent(std::shared_ptr<componentWrapper> wrapper) {
  Writers& state = writers();
  std::lock_guard lock(state.componentsMu);
  ComponentID id = state.nextID++;
  wrapper->id = id;
  storeComponent(state, id, std::move(wrapper));
  return id;
}

std::shared_ptr<componentWrapper> unregisterComponent(ComponentID id) {
  Writers& state = writers();
  std::lock_guard lock(state.componentsMu);
  const ComponentTable* current = componentTable.load(std::memory_order_acquire);
  if (id == 0 || current == nullptr || id >= current->slots.size() || !current->slots[id]) {
    return nullptr;
  }
  std::shared_ptr<componentWrapper> former = current->slots[id];
  storeComponent(state, id, nullptr);
  return former;
}

std::shared_ptr<componentWrapper> getComponent(ComponentID id) noexcept {
  if (id == 0) return nullptr;
  // seq_cst on the announcement and the load: see storeComponent.
  activeReaders.fetch_add(1, std::memory_order_seq_cst);
  std::shared_ptr<componentWrapper> found;
  const ComponentTable* table = componentTable.load(std::memory_order_seq_cst);
  if (table != nullptr && id < table->slots.size()) found = table->slots[id];
  activeReaders.fetch_sub(1, std::memory_order_release);  // release: our reads come first
  return found;
}

componentLease::componentLease(ComponentID id) noexcept {
  // seq_cst on the announcement and the load: see storeComponent.
  activeReaders.fetch_add(1, std::memory_order_seq_cst);
  const ComponentTable* table = componentTable.load(std::memory_order_seq_cst);
  if (id != 0 && table != nullptr && id < table->slots.size()) wrapper_ = table->slots[id].get();
}

componentLease::~componentLease() {
  activeReaders.fetch_sub(1, std::memory_order_release);  // release: our reads come first
}

}  // namespace corvan::bridge
