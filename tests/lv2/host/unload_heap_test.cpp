// Unloading the LV2 binary gives back what loading took. lilv unloads a plug-in's binary with
// its last instance, so a host that adds and removes the plug-in loads it again each time, and
// each cycle must leave the heap as it found it. Run in a child process on a private copy of
// the binary; measured with malloc's own statistics, so only without AddressSanitizer (its
// allocator replaces malloc's).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lv2/core/lv2.h"
#include "support/process/child_heap_growth.h"

#if !defined(__SANITIZE_ADDRESS__)

namespace corvan::lv2::testing {
namespace {

constexpr int kCycles = 100;

// What a host does when the plug-in is added and removed: load, instantiate, activate, run,
// clean up, unload. False when a step fails or the binary stays mapped.
bool loadRunAndUnload(const std::filesystem::path& copy) {
  void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
  const LV2_Descriptor* descriptor = entry != nullptr ? entry(0) : nullptr;
  bool ran = false;
  if (descriptor != nullptr) {
    const LV2_Feature* features[] = {nullptr};
    LV2_Handle handle = descriptor->instantiate(descriptor, 48000, "", features);
    if (handle != nullptr) {
      std::vector<float> in(64, 0.1f), out(64);
      float t60 = 500, mix = 30, algorithm = 0;
      float* ports[] = {in.data(), in.data(), out.data(), out.data(), &t60, &mix, &algorithm};
      for (uint32_t port = 0; port < 7; ++port) descriptor->connect_port(handle, port, ports[port]);
      descriptor->activate(handle);
      descriptor->run(handle, 64);
      descriptor->deactivate(handle);
      descriptor->cleanup(handle);
      ran = true;
    }
  }
  dlclose(library);
  return ran && dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD) == nullptr;
}

TEST(LV2Unload, LoadRunUnloadCyclesGiveTheHeapBack) {
  long long growth = 0;
  corvan::testing::measureHeapGrowthInChild(std::string(TOVRA_LV2_BUNDLE_PATH) + "/TovraReverb.so",
                                            "lv2-unload", kCycles, loadRunAndUnload, growth);
  EXPECT_LT(growth, 64 * 1024) << "heap growth over " << kCycles << " load/run/unload cycles";
}

}  // namespace
}  // namespace corvan::lv2::testing

#endif  // !defined(__SANITIZE_ADDRESS__)
