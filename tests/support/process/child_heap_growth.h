// Heap growth over repeated load cycles, measured in a forked child on a private copy of a
// binary: the test process's own copy stays loaded, and whatever a cycle leaves behind shows as
// growth of malloc's in-use bytes. Only meaningful without AddressSanitizer, whose allocator
// replaces malloc's statistics.
#pragma once

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace corvan::testing {

// A copy of `binary` in a directory of this process's own (`<temp>/<prefix>-<pid>`), so that
// loading it maps a binary the process does not hold already; empty when it cannot be made.
inline std::filesystem::path privateBinaryCopy(const std::filesystem::path& binary,
                                               std::string_view directoryPrefix) {
  namespace fs = std::filesystem;
  std::error_code failed;
  const fs::path directory =
      fs::temp_directory_path() / (std::string(directoryPrefix) + "-" + std::to_string(getpid()));
  fs::create_directories(directory, failed);
  const fs::path copy = directory / "TovraReverbCopy.so";
  fs::copy_file(binary, copy, fs::copy_options::overwrite_existing, failed);
  return failed ? fs::path() : copy;
}

// Bytes the process's heap holds in use now.
inline size_t heapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// One load cycle on the copy: false when a step fails or the binary stays mapped.
using LoadCycle = std::function<bool(const std::filesystem::path& copy)>;

enum childCycleOutcome : int {
  kCycled = 0,
  kNoCopy = 10,
  kCycleFailed,
  kNoReport,
};

// In the child: one cycle to settle what the process keeps once (the loader's own records),
// then `cycles` more; the heap's growth over them goes to `report`.
inline int heapGrowthOverCycles(const std::filesystem::path& copy, int cycles,
                                const LoadCycle& cycle, int report) {
  if (copy.empty()) return kNoCopy;
  int outcome = kCycled;
  if (!cycle(copy)) outcome = kCycleFailed;
  const size_t before = heapInUse();
  for (int done = 0; done < cycles && outcome == kCycled; ++done) {
    if (!cycle(copy)) outcome = kCycleFailed;
  }
  const long long growth = static_cast<long long>(heapInUse()) - static_cast<long long>(before);
  std::error_code failed;
  std::filesystem::remove_all(copy.parent_path(), failed);
  if (write(report, &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) {
    return kNoReport;
  }
  return outcome;
}

// Forks a child that copies `binary` and runs the cycles; `growth` gets the heap growth it
// measured. Fails the test when the child could not copy, a cycle failed or no report came.
inline void measureHeapGrowthInChild(const std::filesystem::path& binary,
                                     std::string_view directoryPrefix, int cycles,
                                     const LoadCycle& cycle, long long& growth) {
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel[0]);
    _exit(heapGrowthOverCycles(privateBinaryCopy(binary, directoryPrefix), cycles, cycle,
                               channel[1]));
  }
  close(channel[1]);
  const ssize_t received = read(channel[0], &growth, sizeof growth);
  close(channel[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), kCycled);
  ASSERT_EQ(received, static_cast<ssize_t>(sizeof growth));
}

}  // namespace corvan::testing
