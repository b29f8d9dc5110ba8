// Gives back, when a host unloads the library, what loading it took for the rest of the process:
// the binary's registries, which live on for calls that may come while the process exits, and
// the emergency pool that the C++ runtime linked into the library allocates for exceptions
// thrown when the heap is exhausted. Without this every load a host repeats (plug-in scans,
// reloads, an LV2 host's re-insertion of a plug-in) would leave them behind.
#include "unload_release.h"

#include <cstdlib>

namespace __gnu_cxx {
void __freeres();  // libstdc++'s own release of its pool
}  // namespace __gnu_cxx

namespace {

// Set by exit() before it runs the finalizers of loaded libraries; at dlclose it is still clear
// when the finalizer below runs. The handler is registered for this library, so an unload also
// removes it (running it, after the finalizer).
bool processExiting = false;

void noteProcessExit() { processExiting = true; }

__attribute__((constructor)) void watchForProcessExit() { std::atexit(noteProcessExit); }

// At process exit the registries stay, as the process's other threads may still call in; the
// operating system takes it all back a moment later.
__attribute__((destructor)) void releaseAtUnload() {
  if (processExiting) return;
  corvan::ReleaseBinaryResources();
  __gnu_cxx::__freeres();
}

}  // namespace
