// Unloading gives back what loading took: a host that scans or reloads plug-ins loads and unloads
// the library many times, and each cycle must leave the heap as it found it. Run in a child
// process on a private copy of the library, so that the test process's own copy stays loaded.
//
// Measured with malloc's own statistics, so only in builds without AddressSanitizer: its
// allocator replaces malloc's, and its runtime keeps about 4 KB of glibc's exit-handler records
// per load that no code of the library allocates.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>

#include "bundle_fixture.h"
#include "vst3/component.h"

#if !defined(__SANITIZE_ADDRESS__)

namespace corvan::e2e {
namespace {

enum cycleOutcome : int {
  kCycled = 0,
  kNoCopy = 10,
  kCycleFailed,
  kNoReport,
};

// Bytes the process's heap holds in use now.
size_t heapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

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

// The scenario in the child: one cycle to settle what the process keeps once (the loader's own
// records), then kCycles more; the heap's growth over them goes to `report`.
int heapGrowthOverCycles(int report) {
  namespace fs = std::filesystem;
  const fs::path copy = privateLibraryCopy();
  if (copy.empty()) return kNoCopy;
  int outcome = kCycled;
  if (!loadMakeAndUnload(copy)) outcome = kCycleFailed;
  const size_t before = heapInUse();
  for (int cycle = 0; cycle < kCycles && outcome == kCycled; ++cycle) {
    if (!loadMakeAndUnload(copy)) outcome = kCycleFailed;
  }
  const long long growth = static_cast<long long>(heapInUse()) - static_cast<long long>(before);
  std::error_code failed;
  fs::remove_all(copy.parent_path(), failed);
  if (write(report, &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) {
    return kNoReport;
  }
  return outcome;
}

TEST(LibraryUnloadTest, LoadUnloadCyclesGiveTheHeapBack) {
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel[0]);
    _exit(heapGrowthOverCycles(channel[1]));
  }
  close(channel[1]);
  long long growth = 0;
  const ssize_t received = read(channel[0], &growth, sizeof growth);
  close(channel[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), kCycled);
  ASSERT_EQ(received, static_cast<ssize_t>(sizeof growth));
  EXPECT_LT(growth, 64 * 1024) << "heap growth over " << kCycles << " load/unload cycles";
}
}  // namespace
}  // namespace corvan::e2e

#endif  // !defined(__SANITIZE_ADDRESS__)
