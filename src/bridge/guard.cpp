// The diagnostic of a caught failure: formatted into stack storage and written at once.
#include "bridge/guard.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace corvan::bridge {
namespace {

// Appends into a fixed buffer, silently truncating; the diagnostic must never allocate.
struct LineBuffer {
  char* data;
  size_t capacity;
  size_t length = 0;

  void append(std::string_view text) {
    size_t room = capacity - length;
    size_t count = text.size() < room ? text.size() : room;
    std::memcpy(data + length, text.data(), count);
    length += count;
  }
  void appendf(const char* format, auto... arguments) {
    if (length >= capacity) return;
    int written = std::snprintf(data + length, capacity - length, format, arguments...);
    if (written < 0) return;
    size_t added = static_cast<size_t>(written);
    length += added < capacity - length ? added : capacity - length - 1;
  }
};

// The first backtrace() call loads the unwinder, which may allocate; do it at load time so a
// diagnostic after heap exhaustion still gets its trace.
[[maybe_unused]] const bool unwinderLoaded = [] {
  void* frames[1];
  backtrace(frames, 1);
  return true;
}();

void appendStackTrace(LineBuffer& line) {
  void* frames[48];
  int count = backtrace(frames, 48);
  // Frame 0 is appendStackTrace itself and frame 1 logPanic; start at the guard.
  for (int frame = 2; frame < count; ++frame) {
    Dl_info info{};
    const char* module = "?";
    const char* symbol = nullptr;
    uintptr_t offset = 0;
    if (dladdr(frames[frame], &info) != 0) {
      if (info.dli_fname != nullptr) {
        module = info.dli_fname;
        offset = reinterpret_cast<uintptr_t>(frames[frame]) -
                 reinterpret_cast<uintptr_t>(info.dli_fbase);
      }
      symbol = info.dli_sname;
    }
    if (frame > 2) line.append("\n");
    if (symbol != nullptr) {
      line.appendf("  #%d %p %s+0x%lx (%s)", frame - 2, frames[frame], module,
                   static_cast<unsigned long>(offset), symbol);
    } else {
      line.appendf("  #%d %p %s+0x%lx", frame - 2, frames[frame], module,
                   static_cast<unsigned long>(offset));
    }
  }
}

}  // namespace

std::string_view currentFailureText(char* buffer, size_t capacity) noexcept {
  try {
    throw;
  } catch (const std::exception& failure) {
    std::snprintf(buffer, capacity, "%s", failure.what());
  } catch (...) {
    std::snprintf(buffer, capacity, "%s", "unknown failure");
  }
  return std::string_view(buffer);
}

void logPanic(std::string_view operation, std::string_view failure) noexcept {
  char storage[16384];
  LineBuffer line{storage, sizeof(storage) - 1};
  line.append("corvan: panic in ");
  line.append(operation);
  line.append(": ");
  line.append(failure);
  line.append("\n");
  appendStackTrace(line);
  // Keep the closing line feed even when the trace filled the buffer.
  if (line.length >= line.capacity) line.length = line.capacity - 1;
  storage[line.length++] = '\n';

  writeDiagnostic(std::string_view(storage, line.length));
}

void failNullArgument(const char* name) {
  throw std::invalid_argument(std::string("null ") + name);
}

}  // namespace corvan::bridge
