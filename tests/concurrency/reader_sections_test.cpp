// Reader sections: a retired snapshot is freed only once every reader inside has left.
#include "bridge/reader_sections.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace corvan::bridge {
namespace {

// A reader parked inside a section on its own thread until released.
class parkedReader {
 public:
  explicit parkedReader(int depth = 1) {
    thread_ = std::thread([this, depth] {
      std::vector<std::unique_ptr<readerSection>> sections;
      for (int level = 0; level < depth; ++level) {
        sections.push_back(std::make_unique<readerSection>());
      }
      inside_.store(true);
      while (!release_.load()) std::this_thread::yield();
      // Leave the inner sections first; the thread is inside until the outermost ends.
      while (sections.size() > 1) {
        sections.pop_back();
        innerLeft_.store(true);
        while (!releaseOuter_.load()) std::this_thread::yield();
      }
      sections.clear();
    });
    while (!inside_.load()) std::this_thread::yield();
  }
  ~parkedReader() {
    release_.store(true);
    releaseOuter_.store(true);
    thread_.join();
  }
  void releaseInner() {
    release_.store(true);
    while (!innerLeft_.load()) std::this_thread::yield();
  }

 private:
  std::atomic<bool> inside_{false}, release_{false}, releaseOuter_{false}, innerLeft_{false};
  std::thread thread_;
};

class ReaderSectionsTest : public ::testing::Test {
 protected:
  void SetUp() override { prepareReaderSections(); }
};

TEST_F(ReaderSectionsTest, SnapshotClearsOnlyOnceTheReadersInsideHaveLeft) {
  EXPECT_TRUE(readerSnapshot::Take().AllLeft());
  auto reader = std::make_unique<parkedReader>();
  const readerSnapshot snapshot = readerSnapshot::Take();
  EXPECT_FALSE(snapshot.AllLeft());
  EXPECT_FALSE(snapshot.AllLeft());  // asking again changes nothing
  reader.reset();
  EXPECT_TRUE(snapshot.AllLeft());
}

TEST_F(ReaderSectionsTest, ReaderEnteringAfterTheSnapshotDoesNotHoldIt) {
  const readerSnapshot snapshot = readerSnapshot::Take();
  parkedReader later;
  EXPECT_TRUE(snapshot.AllLeft());
}

TEST_F(ReaderSectionsTest, NestedSectionsHoldUntilTheOutermostEnds) {
  auto reader = std::make_unique<parkedReader>(3);
  const readerSnapshot snapshot = readerSnapshot::Take();
  reader->releaseInner();
  EXPECT_FALSE(snapshot.AllLeft());
  reader.reset();
  EXPECT_TRUE(snapshot.AllLeft());
}

// A reader that leaves and enters again after the snapshot no longer holds it, even though it
// is inside again when the snapshot is asked.
TEST_F(ReaderSectionsTest, ReenteringReaderDoesNotHoldAnOlderSnapshot) {
  std::atomic<int> phase{0};
  std::thread reader([&] {
    {
      const readerSection first;
      phase.store(1);
      while (phase.load() != 2) std::this_thread::yield();
    }
    const readerSection second;
    phase.store(3);
    while (phase.load() != 4) std::this_thread::yield();
  });
  while (phase.load() != 1) std::this_thread::yield();
  const readerSnapshot snapshot = readerSnapshot::Take();
  EXPECT_FALSE(snapshot.AllLeft());
  phase.store(2);
  while (phase.load() != 3) std::this_thread::yield();
  EXPECT_TRUE(snapshot.AllLeft());
  EXPECT_FALSE(readerSnapshot::Take().AllLeft());
  phase.store(4);
  reader.join();
}

// More readers at once than there are slots: those without one are counted together, and
// threads that ended give their slots back for later threads.
TEST_F(ReaderSectionsTest, ManyThreadsAtOnceAndOneAfterAnother) {
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<parkedReader>> readers;
    for (int index = 0; index < 100; ++index) readers.push_back(std::make_unique<parkedReader>());
    const readerSnapshot snapshot = readerSnapshot::Take();
    EXPECT_FALSE(snapshot.AllLeft());
    for (size_t index = 0; index + 1 < readers.size(); ++index) readers[index].reset();
    EXPECT_FALSE(snapshot.AllLeft()) << "one reader is still inside";
    readers.back().reset();
    EXPECT_TRUE(snapshot.AllLeft());
  }
}

// A writer replacing a record while readers on other threads read it: no reader ever sees a
// freed record (run under a sanitizer), and every retired record is freed in the end.
TEST_F(ReaderSectionsTest, RecordsReplacedUnderReadersAreFreedOnlyAfterThem) {
  struct record {
    std::atomic<bool> alive{true};
    int value = 0;
  };
  std::atomic<record*> published{new record()};
  std::atomic<bool> stop{false};
  std::atomic<long> deadSeen{0};
  std::vector<std::thread> readers;
  for (int index = 0; index < 3; ++index) {
    readers.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        const readerSection reading;
        record* current = published.load(std::memory_order_acquire);
        if (!current->alive.load(std::memory_order_relaxed)) ++deadSeen;
      }
    });
  }
  std::vector<std::pair<record*, readerSnapshot>> retired;
  auto freeCleared = [&] {
    std::erase_if(retired, [](auto& entry) {
      if (!entry.second.AllLeft()) return false;
      entry.first->alive.store(false);
      delete entry.first;
      return true;
    });
  };
  for (int round = 0; round < 2000; ++round) {
    record* next = new record();
    next->value = round;
    record* old = published.exchange(next, std::memory_order_seq_cst);
    retired.emplace_back(old, readerSnapshot::Take());
    freeCleared();
  }
  stop.store(true);
  for (std::thread& reader : readers) reader.join();
  freeCleared();
  EXPECT_TRUE(retired.empty());
  EXPECT_EQ(deadSeen.load(), 0);
  delete published.load();
}

}  // namespace
}  // namespace corvan::bridge
