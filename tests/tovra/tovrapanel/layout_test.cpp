// The arrangement of dials in a row and choices in rows below them.
#include "tovra/tovrapanel/layout.h"

#include <gtest/gtest.h>

namespace tovra::tovrapanel {
namespace {

using corvan::panelkit::Choice;
using corvan::panelkit::Common;
using corvan::panelkit::Dial;

// Numbers the entries upward from `firstID` and derives each label from the ID: commons(2, 10)
// gives IDs 10 and 11, labelled "c10" and "c11". A count of zero gives an empty list.
std::vector<Common> commons(size_t count, uint32_t firstID) {
  std::vector<Common> list(count);
  for (size_t i = 0; i < count; ++i) {
    list[i].ID = firstID + static_cast<uint32_t>(i);
    list[i].Label = "c" + std::to_string(list[i].ID);
  }
  return list;
}

TEST(TovrapanelLayout, PlacesDialsInOneRowAndChoicesInRowsBelow) {
  struct Case {
    size_t dials;
    size_t lists;
    std::vector<double> dialX;
    std::vector<double> choiceY;
    int32_t height;
  };
  // Dials are centred on x = 160, spaced by 320/3 up to three dials and by 320/n beyond: four
  // dials are 80 apart, starting at 40. Each list adds a row of 38, so list j sits at 158 + 38 * j
  // and the height is where the next row would begin: 158 + 2 * 38 = 234 for two lists.
  const Case cases[] = {
      {0, 0, {}, {}, 158},
      {1, 0, {160}, {}, 158},
      {2, 1, {320.0 / 3, 640.0 / 3}, {158}, 196},  // the reverb: three dials' spacing
      {3, 2, {160 - 320.0 / 3, 160, 160 + 320.0 / 3}, {158, 196}, 234},
      {4, 0, {40, 120, 200, 280}, {}, 158},  // more dials share the width
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.dials << " dials, " << test.lists << " lists");
    const corvan::panelkit::Layout layout =
        Layout("Panel", commons(test.dials, 0), commons(test.lists, 10));
    EXPECT_EQ(layout.Title, "Panel");
    EXPECT_EQ(layout.Width, 320);
    EXPECT_EQ(layout.Height, test.height);
    EXPECT_FALSE(layout.Skin);
    EXPECT_FALSE(layout.Input);
    // Fatal on a mismatch, because the loops below index Controls by these counts.
    ASSERT_EQ(layout.Controls.size(), test.dials + test.lists);
    for (size_t i = 0; i < test.dials; ++i) {
      // The cast gives null for a control of another type, so this also checks that the dials come
      // first.
      const auto* dial = dynamic_cast<const Dial*>(layout.Controls[i].get());
      ASSERT_NE(dial, nullptr) << i;
      EXPECT_EQ(dial->Common.ID, i);
      EXPECT_EQ(dial->Common.Label, "c" + std::to_string(i));
      // Positions in thirds have no exact binary value, hence the tolerance.
      EXPECT_NEAR(dial->X, test.dialX[i], 1e-12) << i;
      EXPECT_EQ(dial->Y, 93);
      EXPECT_EQ(dial->Radius, 0);
      EXPECT_EQ(dial->ValueY, 0);
      EXPECT_FALSE(dial->Place || dial->At);
      EXPECT_TRUE(dial->Low.empty() && dial->High.empty());
    }
    for (size_t j = 0; j < test.lists; ++j) {
      // Lists follow all the dials, in the order given: with three dials, list 0 is control 3 and
      // carries ID 10.
      const auto* choice = dynamic_cast<const Choice*>(layout.Controls[test.dials + j].get());
      ASSERT_NE(choice, nullptr) << j;
      EXPECT_EQ(choice->Common.ID, 10 + j);
      EXPECT_EQ(choice->X, 80);
      EXPECT_EQ(choice->Y, test.choiceY[j]);
      EXPECT_EQ(choice->W, 226);
      EXPECT_EQ(choice->LabelX, 14);
      EXPECT_TRUE(choice->Choices.empty() && choice->Values.empty());
    }
  }
}

}  // namespace
}  // namespace tovra::tovrapanel
