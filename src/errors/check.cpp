// Raising a failed internal check.
#include "errors/check.h"

namespace corvan {

void FailCheck(const char* condition, const char* file, int line) {
  throw CheckFailure(std::string("check failed: ") + condition + " (" + file + ":" +
                     std::to_string(line) + ")");
}

}  // namespace corvan
