// Unloading the LV2 binary gives back what loading took. lilv unloads a plug-in's binary with
// its last instance, so a host that adds and removes the plug-in loads it again each time, and
// each cycle must leave the heap as it found it. Run in a child process on a private copy of
// the binary; measured with malloc's own statistics, so only without AddressSanitizer (its
// allocator replaces malloc's).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "lv2/core/lv2.h"

#if !defined(__SANITIZE_ADDRESS__)

namespace corvan::lv2::testing {
namespace {

constexpr int kCycles = 100;

size_t heapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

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

// In the child: one cycle to settle what the process keeps once, then kCycles more; the heap's
// growth over them is written to `report`. The exit status is 0 when every cycle worked.
int heapGrowthOverCycles(int report) {
  namespace fs = std::filesystem;
  std::error_code failed;
  const fs::path directory = fs::temp_directory_path() / ("lv2-unload-" + std::to_string(getpid()));
  fs::create_directories(directory, failed);
  const fs::path copy = directory / "TovraReverbCopy.so";
  fs::copy_file(std::string(TOVRA_LV2_BUNDLE_PATH) + "/TovraReverb.so", copy,
                fs::copy_options::overwrite_existing, failed);
  if (failed) return 10;
  bool cycled = loadRunAndUnload(copy);
  const size_t before = heapInUse();
  for (int cycle = 0; cycle < kCycles && cycled; ++cycle) cycled = loadRunAndUnload(copy);
  const long long growth = static_cast<long long>(heapInUse()) - static_cast<long long>(before);
  fs::remove_all(directory, failed);
  if (write(report, &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) return 12;
  return cycled ? 0 : 11;
}

TEST(LV2Unload, LoadRunUnloadCyclesGiveTheHeapBack) {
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
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(received, static_cast<ssize_t>(sizeof growth));
  EXPECT_LT(growth, 64 * 1024) << "heap growth over " << kCycles << " load/run/unload cycles";
}

}  // namespace
}  // namespace corvan::lv2::testing

#endif  // !defined(__SANITIZE_ADDRESS__)
