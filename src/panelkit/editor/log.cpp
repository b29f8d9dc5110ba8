// The toolkit's dated failure lines on standard error.
#include "panelkit/editor/log.h"

#include <unistd.h>

#include <cstdio>

namespace corvan::panelkit {

std::string datedLine(const std::tm& local, std::string_view text) {
  char stamp[96];  // room for any int the fields hold
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d ", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string line = stamp;
  line.append(text);
  line.push_back('\n');
  return line;
}

void logLine(std::string_view text) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string line = datedLine(local, text);
  // One write, so lines of several editors never interleave; a short write is not retried,
  // since there is nothing better to do with a failing standard error.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace corvan::panelkit
