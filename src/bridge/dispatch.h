// The common shape of a handler: guard, lookup, forward. A result-code handler answers
// kResultFalse for an id that names nothing and for any error of the component operation
// (whose text is not passed on); a value handler answers its Absent-id value.
#pragma once

#include <string_view>

#include "bridge/guard.h"
#include "bridge/instance_registry.h"

namespace corvan::bridge {

inline vst3::tresult resultOf(const Error& err) {
  return err ? vst3::kResultFalse : vst3::kResultOk;
}

// `body(componentWrapper&)` returns a result code.
template <typename Body>
vst3::tresult dispatchResult(std::string_view operation, ComponentID id, Body&& body) noexcept {
  return recoverPanicResult(operation, [&]() -> vst3::tresult {
    std::shared_ptr<componentWrapper> wrapper = getComponent(id);
    if (!wrapper) return vst3::kResultFalse;
    return body(*wrapper);
  });
}

// `body(componentWrapper&)` returns a value; `absent` answers an id that names nothing and
// `neutral` a caught failure.
template <typename Value, typename Body>
Value dispatchValue(std::string_view operation, ComponentID id, Value absent, Value neutral,
                    Body&& body) noexcept {
  return recoverPanic<Value>(operation, neutral, [&]() -> Value {
    std::shared_ptr<componentWrapper> wrapper = getComponent(id);
    if (!wrapper) return absent;
    return body(*wrapper);
  });
}

}  // namespace corvan::bridge
