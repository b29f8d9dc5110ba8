// Gives back, when a host unloads the library, what loading it took for the rest of the process:
// the class and instance registries, which live on for handlers that may run while the process
// exits, and the emergency pool that the C++ runtime linked into the library allocates for
// exceptions thrown when the heap is exhausted. Without this every load a host repeats (plug-in
// scans, reloads) would leave them behind.
#include <cstdlib>

#include "bridge/class_registry.h"
#include "bridge/instance_registry.h"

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

// At process exit the registry stays, as the process's other threads may still call in; the
// operating system takes it all back a moment later.
__attribute__((destructor)) void releaseAtUnload() {
  if (processExiting) return;
  corvan::bridge::releaseInstanceRegistry();
  corvan::bridge::releaseClassRegistry();
  __gnu_cxx::__freeres();
}

}  // namespace
