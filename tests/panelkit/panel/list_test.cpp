// The drop-down list: where and how wide it opens, hover and keys, choosing, a press and
// release on different rows, dismissal and the 250 ms block on reopening.
#include <gtest/gtest.h>

#include <algorithm>

#include "panelkit/canvas/text_width.h"
#include "panelkit/support/panel_fixture.h"

namespace corvan::panelkit::testing {
namespace {

using namespace native;

class PanelList : public PanelTest {
 protected:
  // Sends the event to the list, not the panel. Its coordinates start at the list's own top left
  // corner, so negative ones lie outside it.
  bool listEvent(EventKind kind, double x, double y) {
    return panel->ListEvent(pointer(kind, x, y));
  }
  bool listKey(Key which) {
    Event event;
    event.Kind = EventKeyDown;
    event.Key = which;
    return panel->ListEvent(event);
  }
  // The middle of row i in list coordinates.
  static double rowY(int i) { return 4 + 24 * i + 12; }
};

// The width is the larger of 226 and the widest entry's text plus 36. The height is five rows of
// 24 plus a margin of 4 at both ends, 128. The hover starts on the current entry: 0.5 of four
// steps is row 2.
TEST_F(PanelList, OpensBelowTheBoxAtTheWidestEntry) {
  registry->Get(algorithmID)->SetNormalized(0.5);
  down(100, 170);
  ASSERT_TRUE(panel->List().has_value());
  const list& open = *panel->List();
  double widest = 226;
  for (const char* name : {"NRev", "JCRev", "PRCRev", "NRev + JCRev", "JCRev + PRCRev"}) {
    widest = std::max(widest, 36 + textWidth(12, true, name));
  }
  EXPECT_EQ(open.width, widest);
  EXPECT_EQ(open.height, 128);
  EXPECT_EQ(open.hover, 2);
  ASSERT_FALSE(window.lists.empty());
  EXPECT_EQ(window.lists[0], Errorf("open 80 184 %g 128", widest).Text());

  Layout layout = reverbLayout();
  auto longNames = choiceOf(mixID, 80, 158, 100);
  longNames->Choices = {"short", "a considerably longer entry name than the box"};
  layout.Controls = {longNames};
  build(std::move(layout));
  down(100, 170);
  ASSERT_TRUE(panel->List().has_value());
  // The long text, not the 100-unit box, sets the width here.
  EXPECT_EQ(panel->List()->width, 36 + textWidth(12, true, longNames->Choices[1]));
}

// The hover stops at the first and last rows and doesn't wrap. Moving it only repaints the list;
// the parameter changes on Enter, where row 1 of 0 to 4 becomes 1 / 4 = 0.25, sent as one complete
// edit.
TEST_F(PanelList, KeysMoveTheHoverAndEnterChooses) {
  down(100, 170);
  const struct {
    Key key;
    int64_t hover;
  } steps[] = {{KeyUp, 0}, {KeyDown, 1}, {KeyEnd, 4}, {KeyDown, 4}, {KeyHome, 0}, {KeyDown, 1}};
  for (const auto& s : steps) {
    EXPECT_TRUE(listKey(s.key));
    EXPECT_EQ(panel->List()->hover, s.hover);
  }
  EXPECT_EQ(window.lists.back(), "invalidate");
  params.calls.clear();
  listKey(KeyEnter);
  EXPECT_FALSE(panel->List().has_value());
  EXPECT_DOUBLE_EQ(normalized(algorithmID), 0.25);
  EXPECT_EQ(params.calls,
            (std::vector<std::string>{"BeginEdit 2", "PerformEdit 2 0.25", "EndEdit 2"}));
  EXPECT_EQ(window.lists.back(), "close");
}

// A row is chosen when press and release fall on the same one. Row 1 to row 2 leaves the list open
// and the value at 0; two points within row 3 choose it, giving 3 / 4 = 0.75.
TEST_F(PanelList, PointerChoosesOnlyWhereItWentDown) {
  down(100, 170);
  EXPECT_TRUE(listEvent(EventPointerUp, 50, -10));  // the opening press's release: ignored
  ASSERT_TRUE(panel->List().has_value());
  listEvent(EventPointerMove, 50, rowY(3));
  EXPECT_EQ(panel->List()->hover, 3);
  listEvent(EventPointerDown, 50, rowY(1));
  listEvent(EventPointerUp, 50, rowY(2));
  ASSERT_TRUE(panel->List().has_value());
  EXPECT_DOUBLE_EQ(normalized(algorithmID), 0);
  listEvent(EventPointerDown, 50, rowY(3));
  listEvent(EventPointerUp, 60, rowY(3) + 5);
  EXPECT_FALSE(panel->List().has_value());
  EXPECT_DOUBLE_EQ(normalized(algorithmID), 0.75);
}

// A click on the choice while its list is open can dismiss the list first and then reach the
// choice as a press. The 250 ms block keeps that press from opening the list again: 100 ms after
// the dismissal it does nothing, and after another 260 ms it opens.
TEST_F(PanelList, DismissedListReopensOnlyAfterTheDelay) {
  down(100, 170);
  up(100, 170);
  listEvent(EventPointerDown, -5, -20);  // outside: dismissed
  EXPECT_FALSE(panel->List().has_value());
  later(100);
  down(100, 170);  // the click on the choice itself only closed the list
  EXPECT_FALSE(panel->List().has_value());
  later(260);
  down(100, 170);
  EXPECT_TRUE(panel->List().has_value());

  // The panel's own press closes an open list the same way.
  later(1000);
  down(100, 170);
  EXPECT_FALSE(panel->List().has_value());
}

// If the window refuses the popup, the panel keeps no list state, so a later press can try again.
// Losing the capture closes an open list and counts as used.
TEST_F(PanelList, RefusedPopupLeavesNoList) {
  window.openAnswer = false;
  down(100, 170);
  EXPECT_FALSE(panel->List().has_value());
  window.openAnswer = true;
  later(1000);
  down(100, 170);
  EXPECT_TRUE(listEvent(EventCaptureLost, 0, 0));
  EXPECT_FALSE(panel->List().has_value());
}

TEST_F(PanelList, FocusLossAndDetachCloseIt) {
  down(100, 170);
  panel->Event(pointer(EventFocusOut, 0, 0));
  EXPECT_FALSE(panel->List().has_value());
  // Longer than the reopening block, so the next press does open a list for Detach to close.
  later(1000);
  down(100, 170);
  panel->Detach();
  EXPECT_FALSE(panel->List().has_value());
  EXPECT_EQ(window.lists.back(), "close");
}

}  // namespace
}  // namespace corvan::panelkit::testing
