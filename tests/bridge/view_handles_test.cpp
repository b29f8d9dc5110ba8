// The handle registry behind view and timer ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bridge/handle_registry.h"

namespace corvan::bridge {
namespace {

// Checks the registry that maps ids to shared entries of a given kind. Adding returns the next
// number, lookup needs both the number and the matching kind, and deletion drops the registry's
// reference without freeing the number. The registry outlives a single test, so expectations are
// relative to the first handle taken, and tests delete what they add.
TEST(ViewHandlesTest, HandlesCountUpAreNeverReusedAndKeepTheirKind) {
  HandleID first = addHandle(HandleKind::View, std::make_shared<int>(1));
  HandleID second = addHandle(HandleKind::Timer, std::make_shared<int>(2));
  EXPECT_GE(first, 1u);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(*lookUpHandleAs<int>(first, HandleKind::View), 1);
  EXPECT_EQ(*lookUpHandleAs<int>(second, HandleKind::Timer), 2);
  EXPECT_THROW(lookUpHandle(first, HandleKind::Timer), std::invalid_argument);
  EXPECT_THROW(lookUpHandle(second, HandleKind::View), std::invalid_argument);
  EXPECT_THROW(lookUpHandle(0, HandleKind::View), std::invalid_argument);

  deleteHandle(first);
  deleteHandle(first);  // unknown handles are ignored
  EXPECT_THROW(lookUpHandle(first, HandleKind::View), std::invalid_argument);
  // The number after second, although first is free again. A null entry takes a number like any
  // other.
  EXPECT_EQ(addHandle(HandleKind::View, nullptr), second + 1);
  deleteHandle(second);
  deleteHandle(second + 1);
}

TEST(ViewHandlesTest, AnEntryHeldByALookupOutlivesItsDeletion) {
  auto entry = std::make_shared<int>(7);
  std::weak_ptr<int> watch = entry;
  // Moved in, so the registry holds the sole strong reference until the lookup adds one.
  HandleID handle = addHandle(HandleKind::View, std::move(entry));
  std::shared_ptr<int> held = lookUpHandleAs<int>(handle, HandleKind::View);
  deleteHandle(handle);
  EXPECT_EQ(*held, 7);
  held.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(ViewHandlesTest, ThreadsAddingAtOnceGetDistinctConsecutiveHandles) {
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::vector<HandleID>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    // The index is captured by value because the loop goes on changing it. Each thread fills its
    // own vector, so the vectors need no lock.
    threads.emplace_back([&, thread] {
      for (int i = 0; i < kEach; ++i) {
        taken[thread].push_back(addHandle(HandleKind::Timer, nullptr));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<HandleID> all;
  for (const auto& handles : taken) all.insert(all.end(), handles.begin(), handles.end());
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), size_t{kThreads * kEach});
  // 2000 sorted handles without gap or repeat span exactly 1999.
  EXPECT_EQ(all.back() - all.front(), all.size() - 1);  // none twice, none skipped
  for (HandleID handle : all) deleteHandle(handle);
}

}  // namespace
}  // namespace corvan::bridge
