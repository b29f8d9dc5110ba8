// What the LV2 binary gives back when a host unloads it (see unload_release.h); lilv unloads a
// binary with its last instance, so this runs at every removal of the plug-in.
#include "lv2/class_list.h"
#include "lv2/descriptors.h"
#include "unload_release.h"

void corvan::ReleaseBinaryResources() noexcept {
  corvan::lv2::releaseDescriptors();
  corvan::lv2::releaseClassList();
}
