// Closing the library gives back what loading it took, and a host may close it while the thread
// that ran its audio lives on. Each scenario runs in a child process on a private copy of the
// library, so that the test process's own copy stays loaded and a crash fails only this test.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <thread>

#include "bundle_fixture.h"
#include "support/host/process_data.h"
#include "vst3/audio_processor.h"
#include "vst3/component.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#endif

namespace corvan::e2e {
namespace {

enum unloadOutcome : int {
  kEnded = 0,
  kNoCopy = 10,
  kNoLibrary,
  kNoInstance,
  kRefused,
  kStillLoaded,
};

// A copy of the library in a directory of this process's own, so that loading it maps a library
// the test process does not hold already; empty when it cannot be made.
std::filesystem::path privateCopy() {
  namespace fs = std::filesystem;
  std::error_code failed;
  const fs::path directory =
      fs::temp_directory_path() / ("tovra-unload-" + std::to_string(getpid()));
  fs::create_directories(directory, failed);
  const fs::path copy = directory / "TovraReverbCopy.so";
  fs::copy_file(libraryPath(), copy, fs::copy_options::overwrite_existing, failed);
  return failed ? fs::path() : copy;
}

// The scenario in the child: load, process one block on a thread of its own, close the
// library, then let the thread end.
int audioThreadOutlivesLibrary() {
  namespace fs = std::filesystem;
  const fs::path copy = privateCopy();
  if (copy.empty()) return kNoCopy;

  void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::error_code failed;
  fs::remove_all(copy.parent_path(), failed);
  if (library == nullptr) return kNoLibrary;
  auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(library, "ModuleEntry"));
  auto exitModule = reinterpret_cast<bool (*)()>(dlsym(library, "ModuleExit"));
  auto getFactory = reinterpret_cast<void* (*)()>(dlsym(library, "GetPluginFactory"));
  if (entry == nullptr || exitModule == nullptr || getFactory == nullptr || !entry(library)) {
    return kNoLibrary;
  }
  auto* factory = static_cast<vst3::IPluginFactory*>(getFactory());
  vst3::PClassInfo classInfo{};
  void* object = nullptr;
  if (factory == nullptr ||
      factory->vtbl->getClassInfo(factory, 0, &classInfo) != vst3::kResultOk ||
      factory->vtbl->createInstance(factory, classInfo.cid,
                                    reinterpret_cast<const char*>(vst3::kIComponentIid.bytes),
                                    &object) != vst3::kResultOk) {
    return kNoInstance;
  }
  auto* component = static_cast<vst3::IComponent*>(object);
  void* answer = nullptr;
  component->vtbl->base.unknown.queryInterface(
      component, reinterpret_cast<const char*>(vst3::kIAudioProcessorIid.bytes), &answer);
  auto* processor = static_cast<vst3::IAudioProcessor*>(answer);
  if (processor == nullptr) return kNoInstance;

  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 64, 48000};
  if (component->vtbl->base.initialize(component, nullptr) != vst3::kResultOk ||
      processor->vtbl->setupProcessing(processor, &setup) != vst3::kResultOk ||
      component->vtbl->setActive(component, 1) != vst3::kResultOk ||
      processor->vtbl->setProcessing(processor, 1) != vst3::kResultOk) {
    return kRefused;
  }

  std::atomic<int> processed{-1};
  std::atomic<bool> mayEnd{false};
  std::thread audio([&] {
    corvan::testing::ProcessDataBuilder block(2, 64);
    processed.store(processor->vtbl->process(processor, &block.data()));
    while (!mayEnd.load()) std::this_thread::yield();
  });
  while (processed.load() == -1) std::this_thread::yield();

  processor->vtbl->setProcessing(processor, 0);
  component->vtbl->setActive(component, 0);
  processor->vtbl->unknown.release(processor);
  component->vtbl->base.terminate(component);
  component->vtbl->base.unknown.release(component);
  factory->vtbl->unknown.release(factory);
  exitModule();
  dlclose(library);
  const bool stillLoaded = dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD) != nullptr;

  mayEnd.store(true);
  audio.join();  // the thread ends here, after the library is gone
  if (processed.load() != vst3::kResultOk) return kRefused;
  return stillLoaded ? kStillLoaded : kEnded;
}

TEST(LibraryUnloadTest, AudioThreadEndsAfterTheHostClosedTheLibrary) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(audioThreadOutlivesLibrary());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kEnded);
}

// Bytes the process's heap holds in use now.
size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
#endif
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
  const fs::path copy = privateCopy();
  if (copy.empty()) return kNoCopy;
  int outcome = kEnded;
  if (!loadMakeAndUnload(copy)) outcome = kNoInstance;
  const size_t before = heapInUse();
  for (int cycle = 0; cycle < kCycles && outcome == kEnded; ++cycle) {
    if (!loadMakeAndUnload(copy)) outcome = kNoInstance;
  }
  const long long growth = static_cast<long long>(heapInUse()) - static_cast<long long>(before);
  std::error_code failed;
  fs::remove_all(copy.parent_path(), failed);
  if (write(report, &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) {
    return kRefused;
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
  ASSERT_EQ(WEXITSTATUS(status), kEnded);
  ASSERT_EQ(received, static_cast<ssize_t>(sizeof growth));
  EXPECT_LT(growth, 64 * 1024) << "heap growth over " << kCycles << " load/unload cycles";
}

}  // namespace
}  // namespace corvan::e2e
