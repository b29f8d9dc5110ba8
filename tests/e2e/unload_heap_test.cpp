// Unloading gives back what loading took: a host that scans or reloads plug-ins loads and unloads
// the library many times, and each cycle must leave the heap as it found it. Run in a child
// process on a private copy of the library, so that the test process's own copy stays loaded.
//
// Measured with malloc's own statistics, so only in builds without AddressSanitizer: its
// allocator replaces malloc's, and its runtime keeps about 4 KB of glibc's exit-handler records
// per load that no code of the library allocates.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "bundle_fixture.h"
#include "support/process/child_heap_growth.h"
#include "vst3/component.h"

#if !defined(__SANITIZE_ADDRESS__)

namespace corvan::e2e {
namespace {

// What a scanning host does: load, make an instance of the first class and let it go, unload.
// False when any step fails or the library stays mapped.
bool loadMakeAndUnload(const std::filesystem::path& copy) {
  void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(library, "ModuleEntry"));
  auto exitModule = reinterpret_cast<bool (*)()>(dlsym(library, "ModuleExit"));
  auto getFactory = reinterpret_cast<void* (*)()>(dlsym(library, "GetPluginFactory"));
  bool made = false;
  if (entry != nullptr && exitModule != nullptr && getFactory != nullptr && entry(library)) {
    auto* factory = static_cast<vst3::IPluginFactory*>(getFactory());
    vst3::PClassInfo classInfo{};
    void* object = nullptr;
    if (factory != nullptr &&
        factory->vtbl->getClassInfo(factory, 0, &classInfo) == vst3::kResultOk &&
        factory->vtbl->createInstance(factory, classInfo.cid,
                                      reinterpret_cast<const char*>(vst3::kIComponentIid.bytes),
                                      &object) == vst3::kResultOk) {
      auto* component = static_cast<vst3::IComponent*>(object);
      made = component->vtbl->base.initialize(component, nullptr) == vst3::kResultOk;
      component->vtbl->base.terminate(component);
      component->vtbl->base.unknown.release(component);
    }
    if (factory != nullptr) factory->vtbl->unknown.release(factory);
    exitModule();
  }
  dlclose(library);
  return made && dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD) == nullptr;
}

constexpr int kCycles = 100;

TEST(LibraryUnloadTest, LoadUnloadCyclesGiveTheHeapBack) {
  long long growth = 0;
  testing::measureHeapGrowthInChild(libraryPath(), "tovra-unload", kCycles, loadMakeAndUnload,
                                    growth);
  EXPECT_LT(growth, 64 * 1024) << "heap growth over " << kCycles << " load/unload cycles";
}
}  // namespace
}  // namespace corvan::e2e

#endif  // !defined(__SANITIZE_ADDRESS__)
