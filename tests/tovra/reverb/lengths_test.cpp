// Delay lengths and buffer sizes of the three reverberators at the common rates, and the
// helpers that derive them.
#include "tovra/reverb/lengths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tovra/reverb/reverb_dsp.h"

namespace tovra::reverb {
namespace {

template <class Taps>
std::vector<int> lengthsOf(const Taps& taps) {
  std::vector<int> out;
  for (const auto& t : taps) {
    out.push_back(t.length);
  }
  return out;
}

struct RateLengths {
  double rate;
  std::vector<int> networkCombs, networkAllpasses, jcCombs, jcAllpasses, jcOutputs, prcAllpasses,
      prcCombs;
};

TEST(ReverbLengths, MatchTheTableAtEachRate) {
  const RateLengths table[] = {
      {44100,
       {2467, 2753, 3217, 3533, 3877, 4127},
       {599, 197, 67, 101, 97, 73},
       {1777, 1847, 1993, 2137},
       {389, 127, 43},
       {211, 179},
       {353, 1097},
       {1777, 2137}},
      {48000,
       {2683, 2999, 3499, 3847, 4217, 4493},
       {653, 211, 71, 113, 101, 83},
       {1949, 2011, 2179, 2333},
       {431, 139, 47},
       {229, 197},
       {389, 1201},
       {1949, 2333}},
      {96000,
       {5381, 6007, 6991, 7687, 8429, 8999},
       {1301, 431, 139, 223, 199, 163},
       {3877, 4021, 4339, 4651},
       {853, 277, 97},
       {461, 389},
       {769, 2389},
       {3877, 4651}},
  };
  for (const RateLengths& row : table) {
    SCOPED_TRACE(row.rate);
    reverbDSP dsp;
    dsp.setRate(row.rate);
    EXPECT_EQ(lengthsOf(dsp.network.comb), row.networkCombs);
    EXPECT_EQ(lengthsOf(dsp.network.allpass), row.networkAllpasses);
    EXPECT_EQ(lengthsOf(dsp.jc.comb), row.jcCombs);
    EXPECT_EQ(lengthsOf(dsp.jc.allpass), row.jcAllpasses);
    EXPECT_EQ(lengthsOf(dsp.jc.output), row.jcOutputs);
    EXPECT_EQ(lengthsOf(dsp.prc.allpass), row.prcAllpasses);
    EXPECT_EQ(lengthsOf(dsp.prc.comb), row.prcCombs);
  }
}

// Each reverberator's longest delay, asked without a reverberator, is its longest tap once the
// rate is set: the literal longest lengths of the table above, and at other rates the taps'.
TEST(ReverbLengths, LongestDelayIsTheLongestTap) {
  struct Case {
    double rate;
    int network, jc, prc;  // 0: only compared with the taps
  };
  const Case cases[] = {{44100, 4127, 2137, 2137}, {48000, 4493, 2333, 2333},
                        {96000, 8999, 4651, 4651}, {8000, 0, 0, 0},
                        {22050, 0, 0, 0},          {192000, 0, 0, 0}};
  auto longestTap = [](const auto&... taps) {
    int longest = 0;
    for (const std::vector<int>& lengths : {lengthsOf(taps)...}) {
      for (int length : lengths) longest = std::max(longest, length);
    }
    return longest;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    reverbDSP dsp;
    dsp.setRate(c.rate);
    EXPECT_EQ(networkReverb::longestDelay(c.rate),
              longestTap(dsp.network.comb, dsp.network.allpass));
    EXPECT_EQ(jcReverb::longestDelay(c.rate),
              longestTap(dsp.jc.comb, dsp.jc.allpass, dsp.jc.output));
    EXPECT_EQ(prcReverb::longestDelay(c.rate), longestTap(dsp.prc.comb, dsp.prc.allpass));
    if (c.network == 0) continue;
    EXPECT_EQ(networkReverb::longestDelay(c.rate), c.network);
    EXPECT_EQ(jcReverb::longestDelay(c.rate), c.jc);
    EXPECT_EQ(prcReverb::longestDelay(c.rate), c.prc);
  }
}

// Network and JC buffers are the smallest power of two above the length, PRC buffers exactly
// one longer than the length.
TEST(ReverbLengths, BufferSizes) {
  reverbDSP dsp;
  dsp.setRate(44100);
  EXPECT_EQ(dsp.network.comb[0].line.Len(), 4096);    // 2467
  EXPECT_EQ(dsp.network.allpass[2].line.Len(), 128);  // 67
  EXPECT_EQ(dsp.jc.allpass[1].line.Len(), 128);       // 127: one below a power of two
  EXPECT_EQ(dsp.jc.output[0].line.Len(), 256);        // 211
  EXPECT_EQ(dsp.prc.allpass[0].line.Len(), 354);
  EXPECT_EQ(dsp.prc.comb[1].line.Len(), 2138);
}

TEST(ReverbLengths, NextOddPrime) {
  const int cases[][2] = {{1, 1},     {3, 3},       {9, 11},      {25, 29},  {113, 113},
                          {115, 127}, {2465, 2467}, {4125, 4127}, {385, 389}};
  for (const auto& c : cases) {
    EXPECT_EQ(nextOddPrime(c[0]), c[1]) << c[0];
  }
}

TEST(ReverbLengths, RoundHalfEven) {
  const double cases[][2] = {{0.5, 0},   {1.5, 2}, {2.5, 2}, {-0.5, 0},
                             {-1.5, -2}, {2.4, 2}, {2.6, 3}, {1778.5, 1778}};
  for (const auto& c : cases) {
    EXPECT_EQ(roundHalfEven(c[0]), c[1]) << c[0];
  }
}

// Very low rates would scale some lengths to zero or below; a tap still delays by one sample.
TEST(ReverbLengths, NeverBelowOne) {
  EXPECT_EQ(networkLength(37, 100), 1);
  EXPECT_EQ(jcLength(43, 1), 1);
  EXPECT_EQ(jcLength(43, 1e-15), 1);  // rounds to 0, minus 1
  EXPECT_EQ(prcLength(353, 1), 1);
}

}  // namespace
}  // namespace tovra::reverb
