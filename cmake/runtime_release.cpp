// What the VST3 binary gives back when a host unloads it (see unload_release.h): the class and
// instance registries.
#include "bridge/class_registry.h"
#include "bridge/instance_registry.h"
#include "unload_release.h"

void corvan::ReleaseBinaryResources() noexcept {
  corvan::bridge::releaseInstanceRegistry();
  corvan::bridge::releaseClassRegistry();
}
