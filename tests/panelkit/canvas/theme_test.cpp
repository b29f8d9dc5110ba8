// mix: the rounding of each channel, the opaque result, and t held to the channel range.
#include "panelkit/canvas/theme.h"

#include <gtest/gtest.h>

#include <cmath>

#include "panelkit/canvas/pixel_image.h"

namespace corvan::panelkit {
namespace {

TEST(ThemeTest, MixRoundsEachChannelAndIsOpaque) {
  struct mixCase {
    Color a, b;
    double t;
    Color expected;
  };
  const mixCase cases[] = {
      // The focus ring: 242 − 85.2, 169 − 56 and 59 − 11.2, each + 0.5 and truncated.
      {colorAccent, colorBackground, 0.4, {157, 113, 48, 255}},
      // The entry's selection.
      {colorBody, colorAccent, 0.45, {136, 104, 56, 255}},
      {colorAccent, colorBackground, 0, colorAccent},
      {colorAccent, colorBackground, 1, colorBackground},
      // Translucent inputs still give an opaque colour.
      {{10, 20, 30, 0}, {20, 40, 60, 7}, 0.5, {15, 30, 45, 255}},
      {{0, 100, 255, 255}, {255, 100, 0, 255}, 2, {255, 100, 0, 255}},
      {{0, 100, 255, 255}, {255, 100, 0, 255}, -1, {0, 100, 255, 255}},
      {{0, 100, 255, 255}, {255, 100, 0, 255}, std::nan(""), {0, 0, 0, 255}},
  };
  for (const mixCase& c : cases) EXPECT_EQ(mix(c.a, c.b, c.t), c.expected) << c.t;
  EXPECT_EQ(colorFocus, mix(colorAccent, colorBackground, 0.4));
}

}  // namespace
}  // namespace corvan::panelkit
