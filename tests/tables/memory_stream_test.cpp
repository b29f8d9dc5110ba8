// The memory stream through its IBStream table, as a host or the plug-in would use it.
#include "tables/memory_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvan::tables {
namespace {

using namespace vst3;

// Exercises reading, writing, seeking, growth and reference counting on a stream held in memory.
// The fixture makes a fresh seekable stream for each of its tests, sends calls through the
// stream's table with small helpers, and gives back the one remaining reference at the end. The
// growth and non-seekable tests make their own streams and call the memory_stream functions
// directly. Reads and writes share a single position, so most expected values depend on the calls
// made earlier in the same test.
const char* iid(const Uid& uid) { return reinterpret_cast<const char*>(uid.bytes); }

// Owns one stream and calls it only through its table.
class MemoryStreamTest : public ::testing::Test {
 protected:
  // The release must report 0, so a test that takes extra references has to return them itself.
  // The null check keeps a failed creation from crashing here.
  void TearDown() override {
    if (stream != nullptr) {
      EXPECT_EQ(call().unknown.release(stream), 0u);
    }
  }
  const IBStreamVtbl& call() const { return *stream->lpVtbl; }
  // The result is returned and not asserted, so tests can also expect failures. The byte vector
  // dies when this returns, so later reads depend on the stream having copied it.
  tresult write(std::vector<uint8_t> bytes, int32* written = nullptr) {
    return call().write(stream, bytes.data(), static_cast<int32>(bytes.size()), written);
  }
  // The buffer is cut down to the count the stream reports, which lets callers compare short reads
  // directly. If the stream left the count at -1, the conversion would give a huge size and resize
  // would throw.
  std::vector<uint8_t> read(int32 count) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    int32 got = -1;
    EXPECT_EQ(call().read(stream, bytes.data(), count, &got), kResultOk);
    bytes.resize(static_cast<size_t>(got));
    return bytes;
  }
  tresult seek(int64 pos, int32 mode, int64* result = nullptr) {
    return call().seek(stream, pos, mode, result);
  }

  // The argument 1 asks for a seekable stream; with 0, seek and tell answer kNotImplemented.
  MemoryStream* stream = memory_stream_new(1);
};

TEST_F(MemoryStreamTest, StartsEmptyWithOneReference) {
  ASSERT_NE(stream, nullptr);
  // No buffer exists until the first write that carries bytes.
  EXPECT_EQ(stream->data, nullptr);
  EXPECT_EQ(stream->size, 0);
  EXPECT_EQ(stream->capacity, 0);
  EXPECT_EQ(stream->refCount, 1u);
  // Reading an empty stream succeeds with a count of zero; it is not an error.
  EXPECT_TRUE(read(10).empty());
}

// Expected capacities start at 64 and double until the end of the data fits. A write of 300 passes
// 64, 128 and 256 and stops at 512, while writes of 1 and 64 end at 65 and so need 128.
TEST(MemoryStreamGrowthTest, CapacitiesFollowTheGrowthRule) {
  struct Case {
    std::vector<int32> writes;  // sizes of consecutive writes from position 0
    int64_t capacity;
  };
  const Case cases[] = {
      {{1}, 64},      {{64}, 64},   {{65}, 128},     {{100}, 128}, {{1, 64}, 128},
      {{64, 1}, 128}, {{300}, 512}, {{128, 1}, 256}, {{0}, 0},
  };
  for (const Case& c : cases) {
    MemoryStream* stream = memory_stream_new(1);
    for (int32 size : c.writes) {
      std::vector<uint8_t> bytes(static_cast<size_t>(size), 7);
      int32 written = -1;
      ASSERT_EQ(memory_stream_write(stream, bytes.data(), size, &written), kResultOk);
      EXPECT_EQ(written, size);
    }
    // Capacity is compared once, after the last write of the case, so the steps in between are not
    // checked.
    EXPECT_EQ(stream->capacity, c.capacity)
        << c.writes.size() << " writes, first " << c.writes.front();
    memory_stream_release(stream);
  }
}

TEST_F(MemoryStreamTest, ReadAfterSeekGetsWhatIsLeft) {
  ASSERT_EQ(write({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), kResultOk);
  int64 position = -1;
  ASSERT_EQ(seek(10, kIBSeekSet, &position), kResultOk);
  EXPECT_EQ(position, 10);
  // Only two of the twelve bytes lie past position 10, so a request for four succeeds with two.
  EXPECT_EQ(read(4), (std::vector<uint8_t>{10, 11}));
  EXPECT_TRUE(read(4).empty());
  // The reads left the position at 12, and the empty one did not move it, so going back 3 gives 9.
  ASSERT_EQ(seek(-3, kIBSeekCur, &position), kResultOk);
  EXPECT_EQ(position, 9);
  ASSERT_EQ(seek(-1, kIBSeekEnd, &position), kResultOk);
  EXPECT_EQ(position, 11);
  int64 told = -1;
  EXPECT_EQ(call().tell(stream, &told), kResultOk);
  EXPECT_EQ(told, 11);
}

TEST_F(MemoryStreamTest, GapPastTheEndReadsAsZero) {
  ASSERT_EQ(write({1, 2, 3}), kResultOk);
  // The end is at 3, so this moves to 103, and the one-byte write that follows brings the size to
  // 104.
  ASSERT_EQ(seek(100, kIBSeekEnd), kResultOk);
  ASSERT_EQ(write({9}), kResultOk);
  EXPECT_EQ(stream->size, 104);
  ASSERT_EQ(seek(3, kIBSeekSet), kResultOk);
  const std::vector<uint8_t> gap = read(100);
  // Bytes 3 to 102 were never written. They must be zeroed when the buffer grows, or a reader
  // would get whatever the memory held.
  EXPECT_EQ(gap, std::vector<uint8_t>(100, 0));
  EXPECT_EQ(read(5), std::vector<uint8_t>{9});
}

TEST_F(MemoryStreamTest, OverwriteInsideKeepsTheSize) {
  ASSERT_EQ(write({1, 2, 3, 4}), kResultOk);
  ASSERT_EQ(seek(1, kIBSeekSet), kResultOk);
  ASSERT_EQ(write({8, 8}), kResultOk);
  // The overwrite ends at position 3, below the old end of 4, and a write raises the size only
  // when it goes past the end.
  EXPECT_EQ(stream->size, 4);
  ASSERT_EQ(seek(0, kIBSeekSet), kResultOk);
  EXPECT_EQ(read(10), (std::vector<uint8_t>{1, 8, 8, 4}));
}

TEST_F(MemoryStreamTest, SeekRejectsBadPositionsAndModes) {
  ASSERT_EQ(write({1, 2}), kResultOk);
  struct Case {
    int64 pos;
    int32 mode;
    tresult want;
  };
  // The rows run in order on one stream. With two bytes stored, -3 from the end gives -1, and the
  // last row adds INT64_MAX to the position 1000 set by the row before it, which overflows.
  const Case cases[] = {
      {-1, kIBSeekSet, kInvalidArgument},
      {0, 3, kInvalidArgument},
      {-3, kIBSeekEnd, kInvalidArgument},
      {INT64_MAX, kIBSeekEnd, kInvalidArgument},  // overflows the sum
      {1000, kIBSeekSet, kResultOk},              // beyond the end is allowed
      {INT64_MAX, kIBSeekCur, kInvalidArgument},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seek(c.pos, c.mode), c.want) << c.pos << " " << c.mode;
  }
  // A failed seek leaves the position where the last good one put it.
  int64 told = 0;
  call().tell(stream, &told);
  EXPECT_EQ(told, 1000);
}

TEST_F(MemoryStreamTest, ArgumentChecks) {
  uint8_t byte = 0;
  // Starting at 5 makes it visible that a zero-length call really stores 0 in the count.
  int32 count = 5;
  EXPECT_EQ(call().read(stream, nullptr, 1, &count), kInvalidArgument);
  EXPECT_EQ(call().read(stream, &byte, -1, &count), kInvalidArgument);
  // A null buffer is accepted when the length is zero, since no byte would be touched.
  EXPECT_EQ(call().read(stream, nullptr, 0, &count), kResultOk);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(call().write(stream, nullptr, 1, &count), kInvalidArgument);
  EXPECT_EQ(call().write(stream, &byte, -2, &count), kInvalidArgument);
  count = 5;
  EXPECT_EQ(call().write(stream, nullptr, 0, &count), kResultOk);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stream->data, nullptr);  // an empty write allocates nothing
  // The count pointer is optional; the write succeeds without it.
  EXPECT_EQ(call().write(stream, &byte, 1, nullptr), kResultOk);
  EXPECT_EQ(call().tell(stream, nullptr), kInvalidArgument);
  // A null stream has no table to call through, so these checks use the functions directly.
  EXPECT_EQ(memory_stream_read(nullptr, &byte, 1, &count), kInvalidArgument);
  EXPECT_EQ(memory_stream_write(nullptr, &byte, 1, &count), kInvalidArgument);
  EXPECT_EQ(memory_stream_seek(nullptr, 0, kIBSeekSet, nullptr), kInvalidArgument);
  int64 position = 0;
  EXPECT_EQ(memory_stream_tell(nullptr, &position), kInvalidArgument);
  EXPECT_EQ(memory_stream_add_ref(nullptr), 0u);
  EXPECT_EQ(memory_stream_release(nullptr), 0u);
}

TEST_F(MemoryStreamTest, WriteTooFarPastTheEndFailsWithoutLosingData) {
  ASSERT_EQ(write({5, 6}), kResultOk);
  // Seeking this far succeeds because it allocates nothing; the failure comes with the write that
  // would need the memory.
  ASSERT_EQ(seek(kMemoryStreamMaxDoubling * 2, kIBSeekSet), kResultOk);
  EXPECT_EQ(write({1}), kOutOfMemory);
  // Adding 3 to this position overflows 64 bits, so the end of the write has to be checked before
  // it is used as a size.
  ASSERT_EQ(seek(INT64_MAX - 1, kIBSeekSet), kResultOk);
  EXPECT_EQ(write({1, 2, 3}), kOutOfMemory);
  // An unchanged capacity shows that the failed writes kept the old buffer, still holding the
  // first two bytes.
  EXPECT_EQ(stream->capacity, 64);
  ASSERT_EQ(seek(0, kIBSeekSet), kResultOk);
  EXPECT_EQ(read(2), (std::vector<uint8_t>{5, 6}));
}

TEST_F(MemoryStreamTest, QueryInterfaceAndReferences) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(call().unknown.queryInterface(stream, iid(kIBStreamIid), &object), kResultOk);
  EXPECT_EQ(object, stream);
  EXPECT_EQ(stream->refCount, 2u);
  EXPECT_EQ(call().unknown.queryInterface(stream, iid(kFUnknownIid), &object), kResultOk);
  EXPECT_EQ(stream->refCount, 3u);
  const Uid other = Uid::FromWords(1, 2, 3, 4);
  // An unknown interface clears the out-pointer and takes no reference, which is why the addRef
  // below returns 4 and not 5.
  EXPECT_EQ(call().unknown.queryInterface(stream, iid(other), &object), kNoInterface);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(call().unknown.queryInterface(stream, iid(other), nullptr), kInvalidArgument);
  EXPECT_EQ(memory_stream_query_interface(nullptr, nullptr, &object), kInvalidArgument);
  EXPECT_EQ(call().unknown.addRef(stream), 4u);
  EXPECT_EQ(call().unknown.release(stream), 3u);
  EXPECT_EQ(call().unknown.release(stream), 2u);
  // One reference is left for TearDown, which expects its own release to reach 0.
  EXPECT_EQ(call().unknown.release(stream), 1u);
}

TEST(NonSeekableMemoryStreamTest, ReadsAndWritesSequentially) {
  MemoryStream* stream = memory_stream_new(0);
  int64 position = 0;
  EXPECT_EQ(memory_stream_seek(stream, 0, kIBSeekSet, &position), kNotImplemented);
  EXPECT_EQ(memory_stream_tell(stream, &position), kNotImplemented);
  uint8_t bytes[3] = {4, 5, 6};
  int32 count = 0;
  ASSERT_EQ(memory_stream_write(stream, bytes, 3, &count), kResultOk);
  // The position is at the end after writing; without seeking nothing is left to read.
  ASSERT_EQ(memory_stream_read(stream, bytes, 3, &count), kResultOk);
  EXPECT_EQ(count, 0);
  // The stored bytes remain even though this stream cannot go back to read them.
  EXPECT_EQ(stream->size, 3);
  EXPECT_EQ(memory_stream_release(stream), 0u);
}

}  // namespace
}  // namespace corvan::tables
