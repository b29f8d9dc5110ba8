// What a plug-in binary gives back when a host unloads it. Each binary defines
// ReleaseBinaryResources (its registries); unload_release.cpp calls it from the binary's
// finalizer at an unload, never at process exit, and then frees the C++ runtime's own pool.
#pragma once

namespace corvan {

// Frees what the binary kept for the rest of the process. Only called when no host call can
// come any more.
void ReleaseBinaryResources() noexcept;

}  // namespace corvan
