// The process-wide table of view and timer handles: adding, looking up and deleting them.
#include "bridge/handle_registry.h"

#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "errors/format.h"

namespace corvan::bridge {
namespace {

struct Handles {
  // handlesMu: guards entries and nextHandle; taken by every registry call, any thread.
  std::mutex handlesMu;
  HandleID nextHandle = 1;
  std::unordered_map<HandleID, std::pair<HandleKind, std::shared_ptr<void>>> entries;
};

Handles& handles() {
  static Handles* instance = new Handles();  // never destroyed: handlers may run at exit
  return *instance;
}

}  // namespace

HandleID addHandle(HandleKind kind, std::shared_ptr<void> entry) {
  Handles& state = handles();
  std::lock_guard lock(state.handlesMu);
  HandleID handle = state.nextHandle++;
  state.entries.emplace(handle, std::make_pair(kind, std::move(entry)));
  return handle;
}

std::shared_ptr<void> lookUpHandle(HandleID handle, HandleKind kind) {
  Handles& state = handles();
  {
    std::lock_guard lock(state.handlesMu);
    auto found = state.entries.find(handle);
    if (found != state.entries.end() && found->second.first == kind) return found->second.second;
  }
  throw std::invalid_argument(
      Sprintf("%s handle %d names no entry", kind == HandleKind::View ? "view" : "timer", handle));
}

void deleteHandle(HandleID handle) {
  Handles& state = handles();
  std::shared_ptr<void> entry;  // destroyed outside the lock
  std::lock_guard lock(state.handlesMu);
  auto found = state.entries.find(handle);
  if (found == state.entries.end()) return;
  entry = std::move(found->second.second);
  state.entries.erase(found);
}

}  // namespace corvan::bridge
