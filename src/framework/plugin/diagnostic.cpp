/*
 * Sends a text straight to the standard error descriptor, resuming after partial or interrupted
 * writes and giving up silently on other failures.
 */
#include "framework/plugin/diagnostic.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace corvan::plugin {

void writeDiagnostic(std::string_view text) noexcept {
  const char* next = text.data();
  size_t remaining = text.size();
  while (remaining > 0) {
    ssize_t written = ::write(STDERR_FILENO, next, remaining);
    if (written < 0 && errno == EINTR) continue;
    // Zero also ends the loop, since retrying without progress could spin forever.
    if (written <= 0) break;
    next += written;
    remaining -= static_cast<size_t>(written);
  }
}

}  // namespace corvan::plugin
