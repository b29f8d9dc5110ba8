// A host may close the library while the thread that ran its audio lives on: that thread must
// still be able to end. Run in a child process on a private copy of the library, so that the
// test process's own copy stays loaded and a crash fails only this test.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "bundle_fixture.h"
#include "support/host/process_data.h"
#include "vst3/audio_processor.h"
#include "vst3/component.h"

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

// The scenario in the child: load, process one block on a thread of its own, close the
// library, then let the thread end.
int audioThreadOutlivesLibrary() {
  namespace fs = std::filesystem;
  const fs::path copy = privateLibraryCopy();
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

}  // namespace
}  // namespace corvan::e2e
