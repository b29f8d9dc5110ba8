// ParamDrag: the calls the host hears for a gesture, and the edges that must not reach it.
#include "editorkit/param_drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/view/recording_parameters.h"

namespace corvan::editorkit {
namespace {

using Calls = std::vector<std::string>;

// Fixture for the gesture tests. Parameters 3 and 9 exist with known start values, which makes an
// ID such as 42 unknown. The fake logs host calls as text and the tests compare the whole list, so
// an extra or misplaced call fails just like a missing one.
class ParamDragTest : public ::testing::Test {
 protected:
  void SetUp() override { parameters.values = {{3, 0.25}, {9, 0.75}}; }
  testing::RecordingParameters parameters;
  // Declared after parameters because it takes their address. Members are destroyed in reverse
  // order, so the pointer stays valid for the drag's whole life.
  ParamDrag drag{&parameters};
};

TEST_F(ParamDragTest, AGestureOpensSendsClampedValuesAndCloses) {
  ASSERT_FALSE(drag.Begin(3, 10, 40));
  EXPECT_TRUE(drag.Active());
  EXPECT_EQ(drag.ID(), 3u);
  EXPECT_EQ(drag.Value(), 0.25);
  EXPECT_EQ(drag.Last(), -40) << "a vertical drag measures upwards";
  drag.Set(0.5);
  drag.Set(1.5);
  // Infinity still has a direction, so it clamps to 0 like other values below the range; NaN is
  // the case that gets ignored.
  drag.Set(-std::numeric_limits<double>::infinity());
  EXPECT_EQ(drag.Value(), 0);
  EXPECT_FALSE(drag.End());
  EXPECT_FALSE(drag.Active());
  EXPECT_EQ(parameters.calls, (Calls{"BeginEdit 3", "PerformEdit 3 0.5", "PerformEdit 3 1",
                                     "PerformEdit 3 0", "EndEdit 3"}));
}

TEST_F(ParamDragTest, WhatReachesNoHostWithoutAnOpenEdit) {
  drag.Set(0.5);  // before any Begin
  EXPECT_FALSE(drag.End());
  ASSERT_FALSE(drag.Begin(9, 0, 0));
  drag.Set(std::nan(""));
  EXPECT_EQ(drag.Value(), 0.75) << "NaN names no value and must not replace the last one";
  drag.End();
  drag.End();  // a second end closes nothing
  drag.Set(0.1);
  EXPECT_EQ(parameters.calls, (Calls{"BeginEdit 9", "EndEdit 9"}));
}

TEST_F(ParamDragTest, BeginEndsTheOpenEditFirstEvenWhenTheNextOneFails) {
  ASSERT_FALSE(drag.Begin(3, 0, 0));
  // Edit 3 is closed although ID 42 fails, so the failure leaves no edit open and does not return
  // to the earlier one.
  Error err = drag.Begin(42, 0, 0);
  EXPECT_TRUE(Is(err, ErrUnknownParameter));
  EXPECT_EQ(err.Text(), "editorkit: unknown parameter");
  EXPECT_FALSE(drag.Active());
  ASSERT_FALSE(drag.Begin(9, 0, 0));
  ASSERT_FALSE(drag.Begin(3, 0, 0));
  EXPECT_EQ(parameters.calls,
            (Calls{"BeginEdit 3", "EndEdit 3", "BeginEdit 9", "EndEdit 9", "BeginEdit 3"}));
}

TEST_F(ParamDragTest, AHorizontalDragMeasuresAlongX) {
  // Set before Begin, which then takes its starting position from x instead of the negated y.
  drag.Horizontal = true;
  ASSERT_FALSE(drag.Begin(3, 12.5, 40));
  EXPECT_EQ(drag.Last(), 12.5);
}

TEST_F(ParamDragTest, ARefusedBeginLeavesTheDragClosed) {
  const Error refused = Error::New("host says no");
  parameters.beginError = refused;
  EXPECT_TRUE(Is(drag.Begin(3, 0, 0), refused));
  EXPECT_FALSE(drag.Active());
  drag.Set(0.5);
  drag.End();
  EXPECT_EQ(parameters.calls, (Calls{"BeginEdit 3"})) << "a refused edit is never ended";
}

TEST(ParamDragWithoutParameters, EveryParameterIsUnknown) {
  ParamDrag drag;
  EXPECT_TRUE(Is(drag.Begin(1, 0, 0), ErrUnknownParameter));
  EXPECT_FALSE(drag.Active());
}

}  // namespace
}  // namespace corvan::editorkit
