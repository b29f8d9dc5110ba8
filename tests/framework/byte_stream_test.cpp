// Byte sources and sinks.
#include "framework/stream/byte_stream.h"

#include <gtest/gtest.h>

#include "framework/stream/error_codes.h"

namespace corvan {
namespace {

// Hands out at most two bytes per call.
class TrickleReader final : public ByteReader {
 public:
  // Owns its bytes, so the braced lists in the tests may be temporaries.
  explicit TrickleReader(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}
  Result<size_t> Read(std::span<uint8_t> buffer) override {
    // A fresh reader over the unread tail does the copying and supplies the error at the end.
    // Position then advances by the count delivered, so it cannot pass the end of data.
    BufferReader rest(std::span<const uint8_t>(data).subspan(position));
    auto result = rest.Read(buffer.first(std::min<size_t>(buffer.size(), 2)));
    position += result.value;
    return result;
  }
  std::vector<uint8_t> data;
  size_t position = 0;
};

// Five bytes in chunks of two make ReadFull loop. The first call takes 1 to 4; the second finds
// only 5 and reports truncation; that byte is now consumed, so the third sees a plain end. An
// empty buffer succeeds even there.
TEST(ByteStreamTest, ReadFullDistinguishesEmptyFromTruncated) {
  TrickleReader source({1, 2, 3, 4, 5});
  uint8_t four[4];
  ASSERT_FALSE(ReadFull(source, four));
  EXPECT_EQ(four[3], 4);
  EXPECT_TRUE(ReadFull(source, four).SameAs(ErrUnexpectedEndOfData));
  EXPECT_TRUE(ReadFull(source, four).SameAs(ErrEndOfData));
  EXPECT_FALSE(ReadFull(source, std::span<uint8_t>()));
}

TEST(ByteStreamTest, LimitedReaderStopsAtItsLimitAndLeavesTheRest) {
  const std::vector<uint8_t> bytes{1, 2, 3, 4, 5, 6};
  BufferReader source(bytes);
  LimitedReader limited(source, 4);
  auto [got, err] = ReadUpTo(limited, 100);
  EXPECT_FALSE(err);
  EXPECT_EQ(got, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(limited.Remaining(), 0u);
  EXPECT_EQ(source.Remaining(), 2u);
}

TEST(ByteStreamTest, ReadUpToAndDiscard) {
  TrickleReader source({1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(ReadUpTo(source, 3).value, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(Discard(source, 2));
  EXPECT_EQ(ReadUpTo(source, 1).value, (std::vector<uint8_t>{6}));
  // Only byte 7 is left for the five requested. The failed call uses it up, and DiscardAll then
  // accepts the exhausted source as success.
  EXPECT_TRUE(Discard(source, 5).SameAs(ErrUnexpectedEndOfData));
  EXPECT_FALSE(DiscardAll(source));
}

TEST(ByteStreamTest, LittleEndianFields) {
  BufferWriter sink;
  ASSERT_FALSE(WriteUint32(sink, 0x01020304));
  ASSERT_FALSE(WriteUint64(sink, 0x1122334455667788));
  ASSERT_FALSE(WriteFloat64(sink, 1.0));
  EXPECT_EQ(sink.Bytes(),
            (std::vector<uint8_t>{4,    3,    2, 1, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33,
                                  0x22, 0x11, 0, 0, 0,    0,    0,    0,    0xF0, 0x3F}));
  BufferReader source(sink.Bytes());
  EXPECT_EQ(ReadUint32(source).value, 0x01020304u);
  EXPECT_EQ(ReadUint64(source).value, 0x1122334455667788u);
  EXPECT_EQ(ReadFloat64(source).value, 1.0);
  // Running out exactly on a field boundary is a plain end, not truncation.
  EXPECT_TRUE(ReadUint32(source).err.SameAs(ErrEndOfData));
}

}  // namespace
}  // namespace corvan
