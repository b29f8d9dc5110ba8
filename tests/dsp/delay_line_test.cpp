// The delay line: creation, ring reads after writes, out-of-range distances, reset.
#include <gtest/gtest.h>

#include <utility>

#include "dsp/delay/line.h"

namespace corvan::delay {
namespace {

TEST(DelayLine, NewRejectsSizesBelowOne) {
  for (int size : {0, -3}) {
    auto [line, err] = New(size);
    EXPECT_EQ(err, "delay size must be > 0: " + std::to_string(size));
    EXPECT_EQ(line.Len(), 0);
  }
}

TEST(DelayLine, NewLineIsZeroedWithFractionalReadDefaults) {
  auto [line, err] = New(5);
  ASSERT_EQ(err, "");
  EXPECT_EQ(line.Len(), 5);
  EXPECT_EQ(line.WritePos(), 0);
  EXPECT_EQ(line.Mode(), 1);
  EXPECT_EQ(line.SincHalfN(), 8);
  EXPECT_EQ(line.AllpassState(), 0.0);
  for (int d = 0; d < 5; ++d) {
    EXPECT_EQ(line.Read(d), 0.0);
  }
}

// After writes 1..6 into a line of 4: Read(d) is the value written d steps before the last,
// for 64-bit and 32-bit samples alike.
template <class Sample>
void expectRingReads() {
  BasicLine<Sample> line = New<Sample>(4).line;
  for (int i = 1; i <= 6; ++i) {
    line.Write(static_cast<Sample>(i));
  }
  EXPECT_EQ(line.WritePos(), 2);
  const struct {
    int d;
    Sample expected;
  } cases[] = {{0, 6}, {1, 5}, {2, 4}, {3, 3}, {4, 6}, {7, 3}, {-1, 3}, {-4, 6}, {1000001, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(line.Read(c.d), c.expected) << "d = " << c.d;
  }
}

TEST(DelayLine, ReadsValuesWrittenEarlierAndWrapsOtherDistances) {
  expectRingReads<double>();
  expectRingReads<float>();
  EXPECT_EQ(New<float>(0).err, "delay size must be > 0: 0");
}

// A default line, and a line whose buffer was moved away (its size goes with the buffer), are
// empty: writes are ignored and reads are 0. The line moved into and a copy read as the source.
TEST(DelayLine, EmptyLineIgnoresWritesAndReadsZero) {
  Line source = New(3).line;
  source.Write(5);
  const Line copy = source;
  Line moved = std::move(source);
  Line assigned;
  assigned = std::move(moved);
  for (const Line* line : {&copy, static_cast<const Line*>(&assigned)}) {
    EXPECT_EQ(line->Len(), 3);
    EXPECT_EQ(line->Read(0), 5.0);
  }
  Line empty;
  for (Line* line : {&empty, &source, &moved}) {
    line->Write(3);
    line->AdvanceWrite(2);
    EXPECT_EQ(line->Len(), 0);
    EXPECT_EQ(line->WritePos(), 0);
    EXPECT_EQ(line->Read(0), 0.0);
    EXPECT_EQ(line->Read(-7), 0.0);
  }
}

TEST(DelayLine, ResetClearsSamplesAndPosition) {
  Line line = New(3).line;
  line.Write(1);
  line.Write(2);
  line.Reset();
  EXPECT_EQ(line.WritePos(), 0);
  EXPECT_EQ(line.Len(), 3);
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(line.Read(d), 0.0);
  }
}

// Writing a run straight into the buffer and advancing reads back like single writes.
TEST(DelayLine, BlockWritesMatchSingleWrites) {
  Line single = New(5).line;
  Line block = New(5).line;
  for (int i = 0; i < 3; ++i) {
    single.Write(i + 1);
    block.Write(i + 1);
  }
  for (int i = 0; i < 2; ++i) {  // the two slots up to the end of the buffer
    single.Write(10 + i);
    block.Samples()[block.WritePos() + i] = 10 + i;
  }
  block.AdvanceWrite(2);
  EXPECT_EQ(block.WritePos(), 0);
  for (int d = 0; d < 5; ++d) {
    EXPECT_EQ(block.Read(d), single.Read(d)) << "d = " << d;
  }
}

// WriteRead(x, d) is Write(x) then Read(d), for every distance the line holds, across several
// wraps of its write position.
TEST(DelayLine, WriteReadIsAWriteThenARead) {
  constexpr int kSize = 5;
  for (int d = 0; d < kSize; ++d) {
    BasicLine<float> combined = New<float>(kSize).line;
    BasicLine<float> separate = New<float>(kSize).line;
    for (int i = 0; i < 3 * kSize + 2; ++i) {
      const auto x = static_cast<float>(i + 1);
      separate.Write(x);
      ASSERT_EQ(combined.WriteRead(x, d), separate.Read(d)) << "d = " << d << ", step " << i;
      ASSERT_EQ(combined.WritePos(), separate.WritePos()) << "d = " << d << ", step " << i;
    }
  }
}

}  // namespace
}  // namespace corvan::delay
