// Host stream access over fake host streams: results, short writes, failing reads, ReadAll.
#include "framework/stream/stream_wrapper.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>

#include "framework/stream/error_codes.h"
#include "support/streams/fake_host_stream.h"

namespace corvan::vst3 {
namespace {

using fakes::FakeHostStream;

// Element i holds i % 256, since uint8_t wraps after 255: in counting(300), element 256 is 0
// again. Expected bytes can therefore be worked out from a stream position alone.
std::vector<uint8_t> counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), uint8_t{0});
  return bytes;
}

TEST(ErrorCodeTest, TextsAndConstants) {
  struct Case {
    int32_t code;
    const char* text;
    // Null for codes without a named constant; those rows check only the text and the kept number.
    const Error* constant;
  };
  const Case cases[] = {
      {-1, "not implemented", &ErrNotImplemented},
      {-2, "invalid argument", &ErrInvalidArgument},
      {-3, "nil stream", &ErrNilStream},
      {-4, "short read", &ErrShortRead},
      {-5, "invalid length", &ErrInvalidLength},
      {-6, "stream failure", &ErrStreamFailure},
      {-7, "short write", &ErrShortWrite},
      {-9, "unknown error", nullptr},
      {0, "unknown error", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorCodeText(c.code), c.text);
    // An unlisted code such as -9 still keeps its own number; only its text falls back to "unknown
    // error".
    Error err = ErrorFromCode(c.code);
    EXPECT_EQ(err.Text(), c.text);
    EXPECT_EQ(err.Code(), c.code);
    if (c.constant != nullptr) {
      EXPECT_TRUE(err.SameAs(*c.constant));
      EXPECT_EQ(c.constant->Code(), c.code);
    }
  }
}

TEST(StreamWrapperTest, NullStreamIsNilStreamEverywhere) {
  EXPECT_FALSE(NewStreamWrapper(nullptr).has_value());
  // The factory function answers no value for null, but the constructor takes it, so each call has
  // to report the nil stream itself.
  StreamWrapper missing(nullptr);
  uint8_t byte = 0;
  EXPECT_TRUE(missing.Read({&byte, 1}).err.SameAs(ErrNilStream));
  EXPECT_TRUE(missing.Write({&byte, 1}).err.SameAs(ErrNilStream));
  EXPECT_TRUE(missing.Seek(0, kIBSeekSet).err.SameAs(ErrNilStream));
  EXPECT_TRUE(missing.Tell().err.SameAs(ErrNilStream));
  EXPECT_TRUE(missing.ReadAll().err.SameAs(ErrNilStream));
}

TEST(StreamWrapperTest, ReadReturnsShortCountsAndReportsHostFailures) {
  FakeHostStream host(counting(10));
  // The fake hands out at most 4 bytes although 8 are asked for. A short count is a normal result
  // of Read, not an error.
  host.readChunk = 4;
  StreamWrapper stream = *NewStreamWrapper(host.Stream());
  std::vector<uint8_t> buffer(8);
  auto [count, err] = stream.Read(buffer);
  EXPECT_FALSE(err);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(host.readRequests, std::vector<int32_t>{8});
  // An empty buffer makes no host call.
  EXPECT_EQ(stream.Read({}).value, 0);
  EXPECT_EQ(host.readCalls, 1);

  host.failReadAfter = 0;
  auto [failedCount, failed] = stream.Read(buffer);
  EXPECT_EQ(failed.Text(), "vst3: stream read failed with tresult 0x00000001");
  // The text names the operation and the host's code, unlike the constant's plain "stream
  // failure", so the match goes through Is, and the details through StreamError.
  EXPECT_TRUE(Is(failed, ErrStreamFailure));
  ASSERT_NE(failed.Detail<StreamError>(), nullptr);
  EXPECT_EQ(failed.Detail<StreamError>()->Op, "read");
  EXPECT_EQ(failed.Detail<StreamError>()->Code, kResultFalse);

  // Switches the failure off again, so that the negative count is what Read rejects, with
  // ErrInvalidLength instead of a stream failure.
  host.failReadAfter = -1;
  host.reportNegativeReadCount = true;
  EXPECT_TRUE(stream.Read(buffer).err.SameAs(ErrInvalidLength));
}

// A host that claims more bytes than it was asked for is broken; believing it up to the
// request would hand on bytes it never copied.
TEST(StreamWrapperTest, CountsAboveTheRequestAreReadFailures) {
  struct Case {
    const char* name;
    bool seekable;
    int32_t readChunk;
  };
  // The first two rows take ReadAll through its known-size path, in one piece or several; the last
  // sends it through the 4096-byte chunks.
  const Case cases[] = {
      {"one read", true, std::numeric_limits<int32_t>::max()},
      {"several reads", true, 3},
      {"chunked, not seekable", false, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    FakeHostStream host(counting(10));
    host.seekable = c.seekable;
    host.readChunk = c.readChunk;
    // Must exceed the largest request made here, the 4096-byte chunk of the unseekable row. A
    // surplus of 100 over 10 real bytes would look like a believable count there.
    host.overReportedBytes = 5000;
    StreamWrapper stream(host.Stream());
    std::vector<uint8_t> buffer(8);
    auto [count, err] = stream.Read(buffer);
    EXPECT_TRUE(err.SameAs(ErrInvalidLength)) << c.name;
    EXPECT_EQ(count, 0) << c.name;
    // The Read above may have moved the position. A seekable stream already at its end would give
    // ReadAll nothing to read, and the false count would go unseen.
    host.position = 0;
    auto [bytes, readAllErr] = stream.ReadAll();
    EXPECT_TRUE(readAllErr.SameAs(ErrInvalidLength)) << c.name;
    EXPECT_TRUE(bytes.empty()) << c.name;
  }
}

TEST(StreamWrapperTest, StreamErrorShowsTheCodeAsUnsigned) {
  // The int32_t -1 is shown by its bit pattern, and small codes are padded to eight hex digits.
  EXPECT_EQ(StreamError({"seek", -1}).Text(), "vst3: stream seek failed with tresult 0xFFFFFFFF");
  EXPECT_EQ(NewStreamError("tell", 3).Text(), "vst3: stream tell failed with tresult 0x00000003");
}

TEST(StreamWrapperTest, WriteReportsShortWritesAndFailures) {
  FakeHostStream host;
  host.writeLimit = 6;
  StreamWrapper stream(host.Stream());
  const std::vector<uint8_t> ten = counting(10);
  auto [written, err] = stream.Write(ten);
  // Count and error come back together: 6 of the 10 bytes did reach the host, and the caller can
  // tell how many.
  EXPECT_EQ(written, 6);
  EXPECT_EQ(err.Text(), "short write");
  EXPECT_TRUE(err.SameAs(ErrShortWrite));
  EXPECT_EQ(host.data, counting(6));

  FakeHostStream refusing;
  refusing.writeResult = kInternalError;
  auto [none, failed] = StreamWrapper(refusing.Stream()).Write(ten);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(failed.Text(), "vst3: stream write failed with tresult 0x00000004");
  // An empty write succeeds even on a host that refuses, because it is never called; the count
  // below stays at 1 from the ten-byte write.
  EXPECT_EQ(StreamWrapper(refusing.Stream()).Write({}).value, 0);
  EXPECT_EQ(refusing.writeCalls, 1);
}

TEST(StreamWrapperTest, WriteAllWritesEverythingOrReportsWhyNot) {
  FakeHostStream host;
  const std::vector<uint8_t> bytes = counting(300);
  ASSERT_FALSE(StreamWrapper(host.Stream()).WriteAll(bytes));
  EXPECT_EQ(host.data, bytes);
  EXPECT_EQ(host.writeCalls, 1);
  EXPECT_FALSE(StreamWrapper(host.Stream()).WriteAll({}));
  EXPECT_EQ(host.writeCalls, 1);

  FakeHostStream stingy;
  stingy.writeLimit = 100;
  // WriteAll answers only an error, so unlike with Write the caller does not learn how many of the
  // 300 bytes were taken.
  EXPECT_TRUE(StreamWrapper(stingy.Stream()).WriteAll(bytes).SameAs(ErrShortWrite));
  EXPECT_TRUE(StreamWrapper(nullptr).WriteAll(bytes).SameAs(ErrNilStream));
}

TEST(StreamWrapperTest, SeekAndTellPassThePositionOrTheFailure) {
  FakeHostStream host(counting(20));
  StreamWrapper stream(host.Stream());
  EXPECT_EQ(stream.Seek(5, kIBSeekSet).value, 5);
  // Two bytes before the end of 20 is 18, and Seek answers that absolute position, not the offset
  // it was given.
  EXPECT_EQ(stream.Seek(-2, kIBSeekEnd).value, 18);
  EXPECT_EQ(stream.Tell().value, 18);
  host.seekable = false;
  EXPECT_EQ(stream.Seek(0, kIBSeekSet).err.Text(),
            "vst3: stream seek failed with tresult 0x00000003");
  EXPECT_EQ(stream.Tell().err.Text(), "vst3: stream tell failed with tresult 0x00000003");
}

TEST(ReadAllTest, ReadsTheRestOfASeekableStream) {
  FakeHostStream host(counting(10000));
  host.position = 100;
  host.readChunk = 3000;  // the host hands out less than asked: the loop keeps reading
  auto [bytes, err] = StreamWrapper(host.Stream()).ReadAll();
  ASSERT_FALSE(err) << err.Text();
  ASSERT_EQ(bytes.size(), 9900u);
  EXPECT_EQ(bytes.front(), 100);
  EXPECT_EQ(bytes.back(), static_cast<uint8_t>(9999 % 256));
  // The first request is for the whole rest, 10000 - 100 = 9900 bytes, which shows that the size
  // was found before reading.
  EXPECT_EQ(host.readRequests.front(), 9900);
}

TEST(ReadAllTest, AtTheEndIsEmptyAndKeepsThePosition) {
  FakeHostStream host(counting(50));
  host.position = 50;
  auto [bytes, err] = StreamWrapper(host.Stream()).ReadAll();
  EXPECT_FALSE(err);
  EXPECT_TRUE(bytes.empty());
  // Finding the size must not leave the stream moved, and with 50 - 50 = 0 bytes left no read is
  // made.
  EXPECT_EQ(host.position, 50);
  EXPECT_EQ(host.readCalls, 0);
}

TEST(ReadAllTest, RefusesMoreThan256MiB) {
  FakeHostStream host;
  // One byte over the limit. The size is refused before any read, so the fake needs no data behind
  // its claim.
  host.reportedEnd = kMaxReadAllBytes + 1;
  auto [bytes, err] = StreamWrapper(host.Stream()).ReadAll();
  EXPECT_EQ(err.Text(), "invalid length");
  EXPECT_TRUE(err.SameAs(ErrInvalidLength));
  EXPECT_EQ(host.readCalls, 0);
}

TEST(ReadAllTest, StreamThatCannotTellIsReadInChunks) {
  FakeHostStream host(counting(8192));
  // Without a position the remaining size is unknown, so ReadAll falls back to chunks instead of
  // failing.
  host.tellResult = kNotImplemented;
  auto [bytes, err] = StreamWrapper(host.Stream()).ReadAll();
  ASSERT_FALSE(err);
  EXPECT_EQ(bytes, counting(8192));
  EXPECT_EQ(host.readCalls, 3);  // 4096, 4096, then 0
  EXPECT_EQ(host.readRequests, (std::vector<int32_t>{4096, 4096, 4096}));

  // Here the reads give 4096, 904 and 0 bytes; the short second one does not end the loop.
  FakeHostStream unseekable(counting(5000));
  unseekable.seekable = false;
  auto [rest, restErr] = StreamWrapper(unseekable.Stream()).ReadAll();
  EXPECT_FALSE(restErr);
  EXPECT_EQ(rest, counting(5000));
  // Only a read of 0 bytes ends it: hosts hand out streams in pieces of any size.
  EXPECT_EQ(unseekable.readRequests, (std::vector<int32_t>{4096, 4096, 4096}));

  FakeHostStream pieces(counting(5000));
  pieces.seekable = false;
  pieces.readChunk = 7;
  EXPECT_EQ(StreamWrapper(pieces.Stream()).ReadAll().value, counting(5000));

  FakeHostStream seekFails(counting(10));
  // Tell works here but Seek does not; that too leads to chunked reading, not to an error.
  seekFails.seekResult = kResultFalse;
  EXPECT_EQ(StreamWrapper(seekFails.Stream()).ReadAll().value, counting(10));
}

TEST(ReadAllTest, ReadFailureIsReturned) {
  FakeHostStream host(counting(9000));
  // Keeps the first read from delivering all 9000 bytes, so that a second read is needed and its
  // failure is met midway.
  host.readChunk = 4000;
  host.failReadAfter = 1;
  auto [bytes, err] = StreamWrapper(host.Stream()).ReadAll();
  EXPECT_EQ(err.Text(), "vst3: stream read failed with tresult 0x00000001");

  FakeHostStream chunked(counting(9000));
  chunked.seekable = false;
  chunked.failReadAfter = 1;
  // A code other than the default shows that the host's own result reaches the error text.
  chunked.readFailure = kInvalidArgument;
  EXPECT_EQ(StreamWrapper(chunked.Stream()).ReadAll().err.Text(),
            "vst3: stream read failed with tresult 0x00000002");
}

TEST(ReadAllTest, StreamEndingEarlyGivesWhatWasThere) {
  FakeHostStream host(counting(100));
  // ReadAll expects 400 bytes but gets 100. The early end is no error, and the result is cut to
  // the bytes received, without padding.
  host.reportedEnd = 400;  // the host claims more than it has
  auto [bytes, err] = StreamWrapper(host.Stream()).ReadAll();
  EXPECT_FALSE(err);
  EXPECT_EQ(bytes, counting(100));
}

}  // namespace
}  // namespace corvan::vst3
