// Keyboard: focus order through enabled controls, value keys on the focused control, and the
// space bar.
#include <gtest/gtest.h>

#include "panelkit/support/panel_fixture.h"

namespace corvan::panelkit::testing {
namespace {

using namespace native;

class PanelKeys : public PanelTest {
 protected:
  // Finds the focused control by address and returns its index in the layout, or -1 when nothing
  // has the focus.
  int focusedIndex() const {
    for (size_t i = 0; i < panel->Count(); ++i) {
      if (panel->Focused() == &panel->At(i)) return static_cast<int>(i);
    }
    return -1;
  }
};

// With Mix, index 1, disabled, both directions step over it and wrap between 0 and 2. Enabled is a
// callback, so the flag can change later without building the panel again.
TEST_F(PanelKeys, TabWalksEnabledControlsAndWraps) {
  bool mixEnabled = false;
  Layout layout = reverbLayout();
  auto mix = dialOf(mixID, 640.0 / 3, 93);
  mix->Common.Enabled = [&] { return mixEnabled; };
  layout.Controls[1] = mix;
  build(std::move(layout));

  const struct {
    Key key;
    Modifiers mods;
    int focused;
  } steps[] = {
      {KeyTab, 0, 0}, {KeyTab, 0, 2}, {KeyTab, 0, 0}, {KeyBackTab, 0, 2}, {KeyTab, ModShift, 0}};
  for (const auto& s : steps) {
    EXPECT_TRUE(key(s.key, s.mods));
    EXPECT_EQ(focusedIndex(), s.focused);
  }
  // Reattaching drops the focus, which makes the next key start from nothing.
  panel->Detach();
  panel->Attach(window);
  EXPECT_EQ(focusedIndex(), -1);
  key(KeyTab, ModShift);
  EXPECT_EQ(focusedIndex(), 2);  // nothing focused: Shift+Tab takes the last enabled control
  mixEnabled = true;
  key(KeyBackTab);
  EXPECT_EQ(focusedIndex(), 1);
}

// Each expected value continues from the previous step: an arrow moves 0.01, with Shift 0.001, and
// a page 0.1. Steps beyond either end stay at 1 or 0.
TEST_F(PanelKeys, ArrowsHomeEndAndPagesOnADial) {
  key(KeyTab);
  const double start = normalized(t60ID);
  const struct {
    Key key;
    Modifiers mods;
    double expected;
  } steps[] = {{KeyUp, 0, start + 0.01},
               {KeyRight, ModShift, start + 0.011},
               {KeyDown, 0, start + 0.001},
               {KeyPageUp, 0, start + 0.101},
               {KeyEnd, 0, 1},
               {KeyPageUp, 0, 1},
               {KeyHome, 0, 0},
               {KeyLeft, 0, 0}};
  for (const auto& s : steps) {
    key(s.key, s.mods);
    EXPECT_NEAR(normalized(t60ID), s.expected, 1e-12) << int(s.key);
  }
  // With Control held the arrow isn't a value key, so it is reported as unused and stays available
  // to the host.
  EXPECT_FALSE(key(KeyUp, ModControl));
}

// Page Up goes towards the first entry, like the up arrow. With 31 entries a tenth is three, from
// 10 to 7; with five entries it would be less than one, so the move is at least a single entry,
// from 0.75 to 0.5.
TEST_F(PanelKeys, PagesOnAChoiceMoveATenthOfItsEntries) {
  auto many = param::New(9, "Many").Range(0, 30).Steps(30).Build();
  ASSERT_FALSE(registry->Add({many}));
  Layout layout = reverbLayout();
  layout.Controls = {choiceOf(9, 80, 50, 200), choiceOf(algorithmID, 80, 100, 200)};
  build(std::move(layout));
  // Plain value 10 on a range of 0 to 30.
  many->SetNormalized(10.0 / 30);
  registry->Get(algorithmID)->SetNormalized(0.75);
  key(KeyTab);
  key(KeyPageUp);
  EXPECT_DOUBLE_EQ(many->GetPlain(), 7);
  key(KeyDown);  // down the list: the later entry
  EXPECT_DOUBLE_EQ(many->GetPlain(), 8);
  key(KeyTab);
  key(KeyPageUp);
  EXPECT_DOUBLE_EQ(normalized(algorithmID), 0.5);
  key(KeyLeft);
  EXPECT_DOUBLE_EQ(normalized(algorithmID), 0.25);
  key(KeyEnd);
  EXPECT_DOUBLE_EQ(normalized(algorithmID), 1);
}

// The same control refuses Space after a click and accepts it after Tab, so how the focus arrived
// matters, not just where it is. The three Tabs go round the layout and back to Algorithm.
TEST_F(PanelKeys, SpaceOpensAChoiceFocusedByKeyboardOnly) {
  down(100, 170);  // a click opens the list itself; close it again
  ASSERT_TRUE(panel->List().has_value());
  key(KeyEscape);
  EXPECT_FALSE(key(KeySpace, 0, ' '));  // focused by the pointer: not used
  EXPECT_FALSE(panel->List().has_value());
  key(KeyTab);
  key(KeyTab);
  key(KeyTab);  // T60, Mix, Algorithm
  EXPECT_TRUE(key(KeySpace, 0, ' '));
  EXPECT_TRUE(panel->List().has_value());
}

// Once the entry is open, Space is text and no longer a control key. It replaces the selected
// "500", leaving a single space.
TEST_F(PanelKeys, EnterOpensTheDialsEntry) {
  key(KeyTab);
  EXPECT_TRUE(key(KeyEnter));
  EXPECT_EQ(entryText(), "500");
  EXPECT_TRUE(key(KeySpace, 0, ' '));  // typed into the entry now
  EXPECT_EQ(entryText(), " ");
}

}  // namespace
}  // namespace corvan::panelkit::testing
