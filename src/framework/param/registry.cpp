// The parameter registry.
#include "framework/param/registry.h"

#include <mutex>

#include "errors/check.h"
#include "errors/format.h"

namespace corvan::param {

std::shared_ptr<Registry> NewRegistry() { return std::make_shared<Registry>(); }

Error Registry::Add(const std::vector<std::shared_ptr<Parameter>>& parameters) {
  std::unique_lock lock(paramsMutex);
  for (const std::shared_ptr<Parameter>& parameter : parameters) {
    CORVAN_CHECK(parameter != nullptr);
    // Checked before either container changes, so a duplicate leaves params and order in step;
    // earlier entries of the same batch count as well.
    if (params.contains(parameter->ID)) return Errorf("%w: %d", ErrDuplicateID, parameter->ID);
    params.emplace(parameter->ID, parameter);
    order.push_back(parameter->ID);
  }
  return {};
}

std::pair<Parameter*, bool> Registry::GetOK(uint32_t id) const {
  std::shared_lock lock(paramsMutex);
  const auto found = params.find(id);
  if (found == params.end()) return {nullptr, false};
  // The raw pointer remains good after the lock is released because the map keeps its shared_ptr
  // and no method removes entries.
  return {found->second.get(), true};
}

Parameter* Registry::Get(uint32_t id) const { return GetOK(id).first; }

std::pair<double, bool> Registry::GetNormalized(uint32_t id) const {
  // Get takes and drops the lock itself; the value is then read from the parameter's atomic,
  // without the registry lock.
  Parameter* parameter = Get(id);
  if (parameter == nullptr) return {0, false};
  return {parameter->GetNormalized(), true};
}

Parameter* Registry::GetByIndex(int32_t index) const {
  std::shared_lock lock(paramsMutex);
  if (index < 0 || static_cast<size_t>(index) >= order.size()) return nullptr;
  // at finds every ID here, since Add appends to order only after storing the parameter in params.
  return params.at(order[static_cast<size_t>(index)]).get();
}

int32_t Registry::Count() const {
  std::shared_lock lock(paramsMutex);
  return static_cast<int32_t>(order.size());
}

std::vector<std::shared_ptr<Parameter>> Registry::All() const {
  std::shared_lock lock(paramsMutex);
  std::vector<std::shared_ptr<Parameter>> all;
  all.reserve(order.size());
  // Copies shared ownership, so the listed parameters may outlive the registry.
  for (uint32_t id : order) all.push_back(params.at(id));
  return all;
}

}  // namespace corvan::param
