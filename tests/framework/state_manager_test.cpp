// The component state format: exact bytes, version handling, custom blocks and robustness.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "framework/param/builder.h"
#include "framework/state/manager.h"
#include "framework/stream/error_codes.h"

namespace corvan::state {
namespace {

// Little-endian byte strings for hand-made streams.
class Bytes {
 public:
  // The terminating zero is not written, so the text adds exactly its visible characters.
  Bytes& Text(const char* text) {
    while (*text != '\0') bytes.push_back(static_cast<uint8_t>(*text++));
    return *this;
  }
  Bytes& U32(uint32_t value) {
    uint8_t raw[4];
    PutUint32(raw, value);
    bytes.insert(bytes.end(), raw, raw + 4);
    return *this;
  }
  Bytes& U64(uint64_t value) {
    uint8_t raw[8];
    PutUint64(raw, value);
    bytes.insert(bytes.end(), raw, raw + 8);
    return *this;
  }
  // The bit pattern is stored unchanged, which lets a test put NaN into a record.
  Bytes& F64(double value) { return U64(std::bit_cast<uint64_t>(value)); }
  // A record takes 12 bytes: 4 for the ID and 8 for the value.
  Bytes& Record(uint32_t id, double value) { return U32(id).F64(value); }
  // The header takes 14 bytes: 6 for the magic text, 4 for the version and 4 for the count. The
  // count is signed so that a test can write -1, which is stored as 0xFFFFFFFF.
  Bytes& Header(uint32_t version, int32_t count) {
    return Text("CORVAN").U32(version).U32(static_cast<uint32_t>(count));
  }
  std::vector<uint8_t> bytes;
};

// A source that records how many bytes were taken from it.
class CountingReader final : public ByteReader {
 public:
  explicit CountingReader(std::span<const uint8_t> bytes) : inner(bytes) {}
  Result<size_t> Read(std::span<uint8_t> buffer) override {
    auto result = inner.Read(buffer);
    // Bytes delivered by a short or failed read count as well, so the total is what really left
    // the source.
    consumed += result.value;
    return result;
  }
  BufferReader inner;
  size_t consumed = 0;
};

// A sink that accepts `limit` bytes and then fails or stops short.
class LimitedWriter final : public ByteWriter {
 public:
  LimitedWriter(size_t accepted, Error error) : limit(accepted), failure(std::move(error)) {}
  Result<size_t> Write(std::span<const uint8_t> bytes) override {
    // At most `room` bytes are ever added, so written never outgrows limit and this unsigned
    // subtraction cannot wrap.
    const size_t room = limit - written.size();
    if (bytes.size() <= room) {
      written.insert(written.end(), bytes.begin(), bytes.end());
      return {bytes.size(), {}};
    }
    written.insert(written.end(), bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(room));
    // The part that fits is kept and its length is reported with the error. With an empty error
    // this becomes a short write that gives no reason.
    return {room, failure};
  }
  size_t limit;
  Error failure;
  std::vector<uint8_t> written;
};

class StateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint32_t id = 0; id < 4; ++id) {
      params.push_back(param::New(id, "P" + std::to_string(id)).Build());
      // The values 0.125, 0.25, 0.375 and 0.5 are exact in binary, so the tests can compare them,
      // and their saved bytes, for equality.
      params.back()->SetNormalized(0.125 * (id + 1));
    }
    ASSERT_FALSE(registry->Add(params));
  }
  std::vector<double> values() const {
    std::vector<double> all;
    for (const auto& parameter : params) all.push_back(parameter->GetNormalized());
    return all;
  }
  Error load(const std::vector<uint8_t>& bytes) {
    BufferReader reader(bytes);
    return manager.Load(reader);
  }

  // Members are initialized in declaration order, so the registry has to stand before the manager
  // that is built from it.
  std::shared_ptr<param::Registry> registry = param::NewRegistry();
  std::vector<std::shared_ptr<param::Parameter>> params;
  Manager manager{registry};
};

TEST_F(StateManagerTest, SavesTheDocumentedLayout) {
  BufferWriter sink;
  ASSERT_FALSE(manager.Save(sink));
  const std::vector<uint8_t> want = Bytes()
                                        .Header(2, 4)
                                        .Record(0, 0.125)
                                        .Record(1, 0.25)
                                        .Record(2, 0.375)
                                        .Record(3, 0.5)
                                        .U32(0)
                                        .bytes;
  // 14 header bytes, four records of 12 and a 4-byte marker add up to 66. The marker 0 says that
  // no custom block follows.
  ASSERT_EQ(sink.Bytes().size(), 66u);
  EXPECT_EQ(sink.Bytes(), want);
}

TEST_F(StateManagerTest, SavesAndLoadsTheCustomBlock) {
  // The callback writes only its payload. The marker and the 8-byte length in front of it come
  // from the manager.
  manager.SetCustomSaveFunc(
      [](ByteWriter& sink) { return WriteAll(sink, Bytes().Text("xyz").bytes); });
  BufferWriter sink;
  ASSERT_FALSE(manager.Save(sink));
  // The last 15 bytes are the marker (4), the length (8) and the payload (3).
  const std::vector<uint8_t> tail(sink.Bytes().end() - 15, sink.Bytes().end());
  EXPECT_EQ(tail, Bytes().U32(1).U64(3).Text("xyz").bytes);
  EXPECT_EQ(sink.Bytes().size(), 66u + 8 + 3);

  const std::vector<double> saved = values();
  // All values are moved away from the saved ones, so the comparison at the end can succeed only
  // if Load restored them.
  for (const auto& parameter : params) parameter->SetNormalized(1);
  std::string seen;
  manager.SetCustomLoadFunc([&](ByteReader& source) {
    auto [bytes, err] = ReadUpTo(source, 100);
    seen.assign(bytes.begin(), bytes.end());
    // The custom block is loaded before the parameters are applied.
    EXPECT_EQ(params[0]->GetNormalized(), 1);
    return err;
  });
  ASSERT_FALSE(load(sink.Bytes()));
  EXPECT_EQ(seen, "xyz");
  EXPECT_EQ(values(), saved);
}

TEST_F(StateManagerTest, SaveErrorsNameTheFieldAndStopTheSave) {
  const Error full = Error::New("disk full");
  struct Case {
    size_t limit;
    std::string want;
  };
  // Each limit ends at or inside the field that is named. Parameter 1's value starts at 14 + 12 +
  // 4 = 30, so a limit of 30 leaves no room for it, and the marker starts at 62, so 63 cuts it
  // after one byte.
  const Case cases[] = {
      {3, "write state header: disk full"},       {8, "write state version: disk full"},
      {12, "write parameter count: disk full"},   {14, "write parameter 0 id: disk full"},
      {30, "write parameter 1 value: disk full"}, {63, "write custom state marker: disk full"},
  };
  for (const Case& c : cases) {
    LimitedWriter sink(c.limit, full);
    Error err = manager.Save(sink);
    EXPECT_EQ(err.Text(), c.want);
    EXPECT_TRUE(Is(err, full));
    EXPECT_EQ(sink.written.size(), c.limit);
  }
  // The header text uses 6 of the 9 bytes, so only 3 of the version's 4 bytes fit. With no error
  // from the sink, Save has to notice the count itself and supply ErrShortWrite.
  LimitedWriter quiet(9, Error{});  // takes fewer bytes without saying why
  Error shortErr = manager.Save(quiet);
  EXPECT_EQ(shortErr.Text(), "write state version: short write");
  EXPECT_TRUE(Is(shortErr, ErrShortWrite));

  const Error refused = Error::New("refused");
  manager.SetCustomSaveFunc([&](ByteWriter&) { return refused; });
  BufferWriter sink;
  Error customErr = manager.Save(sink);
  EXPECT_EQ(customErr.Text(), "save custom state: refused");
  // 62 is the header plus four records. The marker is missing too, so the custom callback has to
  // succeed before the marker may be written.
  EXPECT_EQ(sink.Bytes().size(), 62u);  // nothing after the records
}

TEST_F(StateManagerTest, NilRegistry) {
  Manager empty(nullptr);
  BufferWriter sink;
  EXPECT_TRUE(empty.Save(sink).SameAs(ErrNilRegistry));
  // The source is empty, so getting ErrNilRegistry rather than an end-of-data error shows that the
  // registry is checked before anything is read.
  BufferReader source({});
  EXPECT_TRUE(empty.Load(source).SameAs(ErrNilRegistry));
}

TEST_F(StateManagerTest, LoadSkipsUnknownIDsClampsAndIgnoresNonFinite) {
  const auto bytes = Bytes()
                         .Header(2, 5)
                         .Record(0, 1.7)
                         .Record(77, 0.9)
                         .Record(1, std::numeric_limits<double>::quiet_NaN())
                         .Record(2, -3)
                         .Record(3, 0.0625)
                         .U32(0)
                         .Text("trailing data is never read")
                         .bytes;
  ASSERT_FALSE(load(bytes));
  // 1.7 is clamped to 1 and -3 to 0. Parameter 1 keeps its 0.25 from SetUp because its record
  // holds NaN, and ID 77 is passed over without an error.
  EXPECT_EQ(values(), (std::vector<double>{1, 0.25, 0, 0.0625}));
}

TEST_F(StateManagerTest, LaterRecordOfOneIDWins) {
  // Records are applied in stream order, so the 0.1 replaces the 0.9 before it.
  ASSERT_FALSE(load(Bytes().Header(2, 2).Record(1, 0.9).Record(1, 0.1).U32(0).bytes));
  EXPECT_EQ(params[1]->GetNormalized(), 0.1);
}

TEST_F(StateManagerTest, FailedLoadsChangeNoParameter) {
  // Complete records in these streams set parameter 0 to 0.9, while SetUp left it at 0.125. A load
  // that applied records as it read them would be caught by the comparison with this snapshot.
  const std::vector<double> before = values();
  struct Case {
    std::vector<uint8_t> bytes;
    std::string want;
    const Error* wrapped;
  };
  // A field with no bytes at all gives ErrEndOfData, and one cut in the middle gives
  // ErrUnexpectedEndOfData: compare the empty stream with "CORVA". No custom loader is set, so the
  // last case shows that a block that is merely skipped must still be complete.
  const Case cases[] = {
      {Bytes().Text("CORVA").bytes, "read state header: unexpected end of data",
       &ErrUnexpectedEndOfData},
      {{}, "read state header: end of data", &ErrEndOfData},
      {Bytes().Text("CORVAM").U32(2).bytes, "invalid state format: bad magic header",
       &ErrInvalidFormat},
      {Bytes().Text("CORVAN").bytes, "read state version: end of data", &ErrEndOfData},
      {Bytes().Header(3, 1).Record(0, 0.9).U32(0).bytes,
       "unsupported state version: 3 (supported: 1..2)", &ErrUnsupportedVersion},
      {Bytes().Header(0, 0).U32(0).bytes, "unsupported state version: 0 (supported: 1..2)",
       &ErrUnsupportedVersion},
      {Bytes().Text("CORVAN").U32(2).bytes, "read parameter count: end of data", &ErrEndOfData},
      {Bytes().Header(2, -1).bytes, "invalid state format: negative parameter count -1",
       &ErrInvalidFormat},
      {Bytes().Header(2, 2).Record(0, 0.9).Text("ab").bytes,
       "read parameter id: unexpected end of data", &ErrUnexpectedEndOfData},
      {Bytes().Header(2, 1).U32(0).U32(5).bytes, "read parameter 0 value: unexpected end of data",
       &ErrUnexpectedEndOfData},
      {Bytes().Header(2, 1).Record(0, 0.9).bytes, "read custom state marker: end of data",
       &ErrEndOfData},
      {Bytes().Header(2, 1).Record(0, 0.9).U32(1).U32(0).bytes,
       "read custom state length: unexpected end of data", &ErrUnexpectedEndOfData},
      {Bytes().Header(2, 1).Record(0, 0.9).U32(1).U64(67108865).Text("abc").bytes,
       "invalid state format: custom state length 67108865 exceeds limit 67108864",
       &ErrInvalidFormat},
      {Bytes().Header(2, 1).Record(0, 0.9).U32(1).U64(10).Text("abc").bytes,
       "skip custom state: unexpected end of data", &ErrUnexpectedEndOfData},
  };
  for (const Case& c : cases) {
    Error err = load(c.bytes);
    EXPECT_EQ(err.Text(), c.want);
    EXPECT_TRUE(Is(err, *c.wrapped)) << c.want;
    EXPECT_EQ(values(), before) << c.want;
  }
}

TEST_F(StateManagerTest, OversizedCustomLengthFailsBeforeReadingTheBlock) {
  bool called = false;
  manager.SetCustomLoadFunc([&](ByteReader&) {
    called = true;
    return Error{};
  });
  // The length is one byte over the limit of 67108864, which is 64 MiB.
  const auto bytes = Bytes().Header(2, 0).U32(1).U64(67108865).Text("payload").bytes;
  CountingReader reader(bytes);
  Error err = manager.Load(reader);
  EXPECT_TRUE(Is(err, ErrInvalidFormat));
  EXPECT_FALSE(called);
  // Header, marker and length make 26 bytes. None of the payload may be taken once the length has
  // been refused.
  EXPECT_EQ(reader.consumed, 14u + 4 + 8);
}

TEST_F(StateManagerTest, PartialCustomLoaderLeavesTheSourceAfterTheBlock) {
  // This loader takes 2 of the block's 5 bytes and reports success. Load still has to leave the
  // source behind the whole block, so exactly the 4 bytes of "NEXT" remain.
  manager.SetCustomLoadFunc([](ByteReader& source) {
    uint8_t first[2];
    return ReadFull(source, first);
  });
  const auto bytes =
      Bytes().Header(2, 1).Record(2, 0.75).U32(1).U64(5).Text("abcde").Text("NEXT").bytes;
  CountingReader reader(bytes);
  ASSERT_FALSE(manager.Load(reader));
  EXPECT_EQ(reader.inner.Remaining(), 4u);
  EXPECT_EQ(params[2]->GetNormalized(), 0.75);
}

// A block shorter than its length field never reaches the loader: a loader that consumes
// what it is given would otherwise change the processor's state of a refused load.
TEST_F(StateManagerTest, ShortCustomBlockNeverReachesTheLoader) {
  int calls = 0;
  manager.SetCustomLoadFunc([&](ByteReader& source) {
    ++calls;
    auto [bytes, err] = ReadUpTo(source, 1000);
    return err;
  });
  const std::vector<double> before = values();
  struct Case {
    std::vector<uint8_t> bytes;
    std::string want;
  };
  // The second length is exactly the limit, so it passes the length check and fails only because 4
  // bytes are there instead of 67108864.
  const Case cases[] = {
      {Bytes().Header(2, 1).Record(0, 0.9).U32(1).U64(5).Text("abcd").bytes,
       "read custom state: unexpected end of data"},
      {Bytes().Header(2, 1).Record(0, 0.9).U32(1).U64(67108864).Text("abcd").bytes,
       "read custom state: unexpected end of data"},
  };
  for (const Case& c : cases) {
    Error err = load(c.bytes);
    EXPECT_EQ(err.Text(), c.want);
    EXPECT_TRUE(Is(err, ErrUnexpectedEndOfData)) << c.want;
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(values(), before);
}

TEST_F(StateManagerTest, CustomLoaderSeesOnlyItsBlock) {
  std::vector<uint8_t> seen;
  manager.SetCustomLoadFunc([&](ByteReader& source) {
    // The loader asks for far more than the block holds. It must be stopped after the 3 bytes the
    // length field allows, although "def" follows in the source.
    auto [bytes, err] = ReadUpTo(source, 1000);
    seen = bytes;
    return err;
  });
  ASSERT_FALSE(load(Bytes().Header(2, 0).U32(1).U64(3).Text("abcdef").bytes));
  EXPECT_EQ(seen, Bytes().Text("abc").bytes);
}

TEST_F(StateManagerTest, CustomLoaderErrorKeepsTheParameters) {
  const Error broken = Error::New("broken bank");
  // The records have been read by the time the loader runs, but they are applied only after it
  // succeeds, so this error discards the 0.9.
  manager.SetCustomLoadFunc([&](ByteReader&) { return broken; });
  const std::vector<double> before = values();
  Error err = load(Bytes().Header(2, 1).Record(0, 0.9).U32(1).U64(2).Text("ab").bytes);
  EXPECT_EQ(err.Text(), "load custom state: broken bank");
  EXPECT_TRUE(Is(err, broken));
  EXPECT_EQ(values(), before);
}

TEST_F(StateManagerTest, NoCustomLoaderAppliesTheValuesAndReportsIt) {
  Error err = load(Bytes().Header(2, 1).Record(0, 0.9).U32(1).U64(2).Text("ab").bytes);
  // This error differs from the other load errors: the parameters have been applied when it is
  // returned, so a caller must not take it to mean that nothing changed.
  EXPECT_TRUE(err.SameAs(ErrNoCustomLoader));
  EXPECT_EQ(params[0]->GetNormalized(), 0.9);
}

TEST_F(StateManagerTest, VersionOneCustomBlockRunsToTheEnd) {
  std::string seen;
  manager.SetCustomLoadFunc([&](ByteReader& source) {
    auto [bytes, err] = ReadUpTo(source, 1000);
    seen.assign(bytes.begin(), bytes.end());
    return err;
  });
  // Version 1 has no length field, so the block is whatever follows the marker up to the end of
  // the source. The marker 7 shows that values other than 1 also announce a block.
  ASSERT_FALSE(load(Bytes().Header(1, 1).Record(3, 0.2).U32(7).Text("rest of it").bytes));
  EXPECT_EQ(seen, "rest of it");
  EXPECT_EQ(params[3]->GetNormalized(), 0.2);

  // This second manager shares the fixture's registry, so what it loads can be read from params.
  Manager withoutLoader(registry);
  const auto bytes = Bytes().Header(1, 1).Record(3, 0.3).U32(1).Text("ignored").bytes;
  BufferReader reader(bytes);
  EXPECT_TRUE(withoutLoader.Load(reader).SameAs(ErrNoCustomLoader));
  // Without a loader the version 1 block is still consumed to its end.
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_EQ(params[3]->GetNormalized(), 0.3);
  // Version 1 without a custom block.
  ASSERT_FALSE(load(Bytes().Header(1, 1).Record(3, 0.4).U32(0).bytes));
  EXPECT_EQ(params[3]->GetNormalized(), 0.4);
}

// Random and mutated byte strings never crash Load, and a failed load changes no parameter.
TEST_F(StateManagerTest, RandomAndMutatedStreamsAreHandledSafely) {
  manager.SetCustomSaveFunc(
      [](ByteWriter& sink) { return WriteAll(sink, Bytes().Text("bank").bytes); });
  manager.SetCustomLoadFunc([](ByteReader& source) {
    uint8_t block[4];
    // The loader needs all 4 bytes of "bank", so a mutated length that makes the block shorter
    // turns into a load error.
    return ReadFull(source, block);
  });
  BufferWriter saved;
  ASSERT_FALSE(manager.Save(saved));
  const std::vector<uint8_t> valid = saved.Bytes();

  int failures = 0;
  int successes = 0;
  // The fixed seed repeats the same rounds on each run of the test, so the round number in a
  // failure message leads back to its input.
  std::mt19937 random(20261230);
  auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
  for (int round = 0; round < 5000; ++round) {
    std::vector<uint8_t> bytes;
    // One round in four starts from pure noise of 0 to 119 bytes. Every second one of those gets
    // the magic text if it is long enough, as noise would otherwise hardly ever get past the
    // header check.
    if (round % 4 == 0) {
      bytes.resize(random() % 120);
      for (uint8_t& b : bytes) b = byte();
      if (round % 8 == 0 && bytes.size() >= 6) std::copy_n("CORVAN", 6, bytes.begin());
    } else {
      bytes = valid;
      const int mutations = 1 + static_cast<int>(random() % 4);
      for (int m = 0; m < mutations; ++m) {
        switch (random() % 3) {
          case 0:
            // An earlier truncation in the same round may have left nothing, and the modulo by a
            // size of 0 would be undefined.
            if (!bytes.empty()) bytes[random() % bytes.size()] = byte();
            break;
          case 1:
            // The + 1 lets the new length be anything from 0 to the current size, and it keeps the
            // divisor above 0 for an empty vector.
            bytes.resize(random() % (bytes.size() + 1));
            break;
          default:
            bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(random() % (bytes.size() + 1)),
                         byte());
        }
      }
    }
    // A successful round may have changed the parameters, so each round starts again from 0.1,
    // 0.2, 0.3 and 0.4.
    for (size_t i = 0; i < params.size(); ++i)
      params[i]->SetNormalized(0.1 * static_cast<double>(i + 1));
    const std::vector<double> before = values();
    Error err = load(bytes);
    // Any error can be held to "nothing changed" only because a custom loader is set. Without one,
    // ErrNoCustomLoader would come back with the values already applied.
    if (err) {
      ++failures;
      ASSERT_EQ(values(), before) << "round " << round << ": " << err.Text();
    } else {
      ++successes;
    }
    for (double value : values()) {
      // Mutated value bytes can decode to any double. Both comparisons are false for NaN, so a NaN
      // that got through would fail here as well.
      ASSERT_TRUE(value >= 0 && value <= 1) << "round " << round;
    }
  }
  // The mutations reach both outcomes, so the property was checked where it matters.
  EXPECT_GT(failures, 1000);
  EXPECT_GT(successes, 100);
}

}  // namespace
}  // namespace corvan::state
