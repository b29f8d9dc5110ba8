// CORVAN_CHECK: an internal invariant. A broken one is a bug, not an error value: it throws,
// and the handler guard at the host boundary turns it into a diagnostic and a neutral answer.
#pragma once

#include <stdexcept>
#include <string>

namespace corvan {

class CheckFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] void FailCheck(const char* condition, const char* file, int line);

}  // namespace corvan

#define CORVAN_CHECK(condition)                                            \
  do {                                                                     \
    if (!(condition)) ::corvan::FailCheck(#condition, __FILE__, __LINE__); \
  } while (false)
