// textWidth against the fonts' own design metrics: glyph advances from 'hmtx' and pair
// kerning from 'kern' (2048 units per em), each scaled to size × 64 / 2048 and rounded to
// 1/64 pixel. The expected sums were worked out from the font tables, not from FreeType.
#include "panelkit/canvas/text_width.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace corvan::panelkit {
namespace {

struct widthCase {
  double size;
  bool bold;
  std::string text;
  int sixtyFourths;
};

TEST(TextWidthTest, AdvancesPlusPairKerningAtOneSixtyFourth) {
  const std::vector<widthCase> cases = {
      // A 512 + kern(A, V) −152 units → −57 + V 512.
      {12, false, "AV", 967},
      // T 469, kern(T, o) −85, o 427, v 384, r 256, a 427.
      {12, false, "Tovra", 1878},
      // The bold font has its own advances and kerning: kern(T, o) is −152 units there.
      {15, true, "Tovra Reverb", 6065},
      {10, false, "10 ms", 1743},
      {12, true, "2.50 s", 2134},
      // A size of 12.5 is 800 in 26.6: the scale is fractional, not rounded to 13 pixels.
      {12.5, false, "Yo", 906},
      // Characters the font has no glyph for add nothing, and kerning spans over them.
      {12, false, "A\xEE\x80\x80V", 967},
      {12, false, "", 0},
  };
  for (const widthCase& c : cases) {
    EXPECT_EQ(textWidth(c.size, c.bold, c.text), c.sixtyFourths / 64.0)
        << c.text << " at " << c.size << (c.bold ? " bold" : "");
  }
}

TEST(TextWidthTest, ThreadsMeasuringAtOnceAgree) {
  // Several threads make and use the shared faces at once; each gets the single-threaded
  // answer for its size and weight.
  auto sizeOf = [](size_t i) { return 11.0 + static_cast<double>(i % 3); };
  auto boldOf = [](size_t i) { return i % 2 == 0; };
  std::vector<double> widths(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < widths.size(); ++i) {
    threads.emplace_back([&, i] {
      for (int repeat = 0; repeat < 50; ++repeat) {
        widths[i] = textWidth(sizeOf(i), boldOf(i), "Tovra Reverb " + std::to_string(repeat));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < widths.size(); ++i) {
    EXPECT_EQ(widths[i], textWidth(sizeOf(i), boldOf(i), "Tovra Reverb 49")) << i;
  }
}

}  // namespace
}  // namespace corvan::panelkit
