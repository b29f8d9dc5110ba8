// The tap's per-sample delay against a plain model: what it returns after each write, across
// the wrap of its buffer, for both sizings and after a length change that keeps the buffer.
#include "tovra/reverb/tap.h"

#include <gtest/gtest.h>

#include <deque>

namespace tovra::reverb {
namespace {

// Ticks `t` with 1, 2, 3, ... and checks each result against a queue that holds the last
// `length` inputs (zeros before the first ones), for enough steps to wrap the buffer twice.
void expectPureDelay(tap& t, int length, float firstValue) {
  std::deque<float> held(static_cast<std::size_t>(length), 0.0f);
  const int steps = 2 * t.line.Len() + 3;
  for (int i = 0; i < steps; ++i) {
    const float x = firstValue + static_cast<float>(i);
    held.push_back(x);
    const float expected = held.front();
    held.pop_front();
    ASSERT_EQ(t.tick(x), expected) << "length " << length << ", step " << i;
    ASSERT_EQ(t.last, expected);
  }
}

TEST(ReverbTap, DelaysByItsLengthAcrossTheBufferWrap) {
  struct Case {
    int length;
    Sizing sizing;
  };
  for (const Case c :
       {Case{1, Sizing::exact}, Case{5, Sizing::exact}, Case{1, Sizing::powerOfTwo},
        Case{7, Sizing::powerOfTwo}, Case{8, Sizing::powerOfTwo}, Case{13, Sizing::powerOfTwo}}) {
    tap t;
    t.setLength(c.length, c.sizing);
    expectPureDelay(t, c.length, 1.0f);
  }
}

TEST(ReverbTap, AShorterLengthKeepsTheBufferAndReadsItsHistory) {
  tap t;
  t.setLength(13, Sizing::powerOfTwo);  // a 16-sample line
  for (int i = 0; i < 21; ++i) t.tick(static_cast<float>(100 + i));
  t.setLength(3, Sizing::powerOfTwo);
  ASSERT_EQ(t.line.Len(), 16);
  // The last three writes were 118, 119 and 120: they come back first.
  EXPECT_EQ(t.tick(1), 118.0f);
  EXPECT_EQ(t.tick(2), 119.0f);
  EXPECT_EQ(t.tick(3), 120.0f);
  EXPECT_EQ(t.tick(4), 1.0f);
}

TEST(ReverbTap, WithoutALineIsSilent) {
  tap t;
  EXPECT_EQ(t.tick(5), 0.0f);
  EXPECT_EQ(t.last, 0.0f);
}

}  // namespace
}  // namespace tovra::reverb
