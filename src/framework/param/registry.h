// The parameter set of one processor, in registration order.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "framework/param/parameter.h"

namespace corvan::param {

// Parameters are registered while the processor is created, before any other thread sees the
// registry; afterwards only lookups happen. Lookups return borrowed pointers that stay valid
// as long as the registry.
class Registry {
 public:
  // Adds in the given order under the write lock. A duplicate ID stops the call with
  // "%w: %d" (ErrDuplicateID, the ID); parameters added before it stay registered.
  Error Add(const std::vector<std::shared_ptr<Parameter>>& parameters);

  // [any thread, read lock] Lookups. They never allocate.
  std::pair<Parameter*, bool> GetOK(uint32_t id) const;
  Parameter* Get(uint32_t id) const;
  // The normalized value, 0 when the ID is unknown.
  std::pair<double, bool> GetNormalized(uint32_t id) const;
  // Null for a negative index or one at or beyond Count().
  Parameter* GetByIndex(int32_t index) const;
  int32_t Count() const;

  // A new list of every parameter in registration order. Allocates: not for the audio thread.
  std::vector<std::shared_ptr<Parameter>> All() const;

 private:
  // Guards params and order: Add holds it exclusively, every lookup shares it (the audio
  // thread included, which is why registration must finish before processing starts).
  mutable std::shared_mutex paramsMutex;
  std::unordered_map<uint32_t, std::shared_ptr<Parameter>> params;
  std::vector<uint32_t> order;
};

std::shared_ptr<Registry> NewRegistry();

}  // namespace corvan::param
