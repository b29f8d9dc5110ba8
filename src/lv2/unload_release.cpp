// Gives back, when a host unloads the LV2 binary, what loading it took for the rest of the
// process: the class list, the descriptor table and the emergency pool that the C++ runtime
// linked into the binary allocates for exceptions thrown when the heap is exhausted. lilv
// unloads a binary with its last instance, so without this every removal and re-insertion of
// the plug-in would leave them behind.
#include <cstdlib>

#include "lv2/class_list.h"
#include "lv2/descriptors.h"

namespace __gnu_cxx {
void __freeres();  // libstdc++'s own release of its pool
}  // namespace __gnu_cxx

namespace {

// Set by exit() before it runs the finalizers of loaded libraries; at dlclose it is still clear
// when the finalizer below runs. The handler belongs to this binary, so an unload also removes
// it.
bool processExiting = false;

void noteProcessExit() { processExiting = true; }

__attribute__((constructor)) void watchForProcessExit() { std::atexit(noteProcessExit); }

// At process exit everything stays, as other threads may still call in; the operating system
// takes it back a moment later.
__attribute__((destructor)) void releaseAtUnload() {
  if (processExiting) return;
  corvan::lv2::releaseDescriptors();
  corvan::lv2::releaseClassList();
  __gnu_cxx::__freeres();
}

}  // namespace
