// Published arrays are never modified. A replaced array is retired and freed once no reader
// can still be inside getComponent with it, or hold a lease on it: readers load the array inside
// a reader section (a lease for its whole life), and a writer frees a retired array once every
// reader it saw inside at the array's replacement has left.
#include "bridge/instance_registry.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "bridge/reader_sections.h"

namespace corvan::bridge {

// Constant-initialized, so the registry works before any dynamic initializer of the library
// has run.
constinit std::atomic<const registry_detail::ComponentTable*> registry_detail::componentTable{
    nullptr};

namespace {

using registry_detail::ComponentTable;
using registry_detail::componentTable;

struct Writers {
  // componentsMu: serializes registerComponent and unregisterComponent; nextID and the
  // retired list change only under it.
  std::mutex componentsMu;
  ComponentID nextID = 1;
  // Replaced arrays with the readers that may still be inside them.
  std::vector<std::pair<const ComponentTable*, readerSnapshot>> retired;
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
  componentTable.store(next, std::memory_order_seq_cst);
  if (current) state.retired.emplace_back(current, readerSnapshot::Take());
  std::erase_if(state.retired, [](const auto& entry) {
    if (!entry.second.AllLeft()) return false;
    delete entry.first;
    return true;
  });
}

}  // namespace

ComponentID registerComponent(std::shared_ptr<componentWrapper> wrapper) {
  Writers& state = writers();
  std::lock_guard lock(state.componentsMu);
  // Before the first instance can be found by any reader.
  prepareReaderSections();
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

void releaseInstanceRegistry() noexcept {
  Writers& state = writers();
  for (const auto& entry : state.retired) delete entry.first;
  delete componentTable.exchange(nullptr, std::memory_order_acq_rel);
  delete &state;
}

std::shared_ptr<componentWrapper> getComponent(ComponentID id) noexcept {
  if (id == 0) return nullptr;
  const readerSection reading;
  const ComponentTable* table = componentTable.load(std::memory_order_acquire);
  if (table != nullptr && id < table->slots.size()) return table->slots[id];
  return nullptr;
}

}  // namespace corvan::bridge
