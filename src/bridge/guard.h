// The handler guard: every Bridge… handler runs its body through recoverPanic or
// recoverPanicResult, so that a failure beneath it (an exception, a broken internal check,
// std::bad_alloc) never unwinds into the host. A caught failure writes one diagnostic line with
// a stack trace and turns into the handler's neutral answer.
#pragma once

#include <exception>
#include <string_view>
#include <utility>

#include "framework/plugin/diagnostic.h"
#include "vst3/base.h"

namespace corvan::bridge {

// Writes "corvan: panic in %s: %v\n%s\n" (operation, failure, stack trace of the calling
// thread) to standard error in one write. Uses only stack storage, so it still works when the
// failure was an exhausted heap.
void logPanic(std::string_view operation, std::string_view failure) noexcept;

using plugin::writeDiagnostic;

// The text of the exception being handled, for the %v of the diagnostic.
std::string_view currentFailureText(char* buffer, size_t capacity) noexcept;

// Runs `body` and returns its value; after a caught failure logs it and returns `neutral`.
template <typename Value, typename Body>
Value recoverPanic(std::string_view operation, Value neutral, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    char text[512];
    logPanic(operation, currentFailureText(text, sizeof(text)));
    return neutral;
  }
}

// For handlers without a result.
template <typename Body>
void recoverPanic(std::string_view operation, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    char text[512];
    logPanic(operation, currentFailureText(text, sizeof(text)));
  }
}

// For handlers that return a result code: a caught failure gives kResultFalse.
template <typename Body>
vst3::tresult recoverPanicResult(std::string_view operation, Body&& body) noexcept {
  return recoverPanic<vst3::tresult>(operation, vst3::kResultFalse, std::forward<Body>(body));
}

// Thrown for an out-pointer a handler must fill and was given null: it counts as a failure of
// the handler and is logged like any other.
[[noreturn]] void failNullArgument(const char* name);

}  // namespace corvan::bridge
