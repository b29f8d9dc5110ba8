// The text entry: what it opens with, typing, caret and selection keys, the 24-character limit,
// clipboard shortcuts and paste, and how Enter, Escape, Tab and focus loss end it.
#include <gtest/gtest.h>

#include "panelkit/support/panel_fixture.h"

namespace corvan::panelkit::testing {
namespace {

using namespace native;

constexpr double t60X = 320.0 / 3;
constexpr double valueY = 131;

class PanelEntry : public PanelTest {
 protected:
  // Waits first, so that the click isn't paired with an earlier one as a double click. A failed
  // ASSERT here returns from this helper only, not from the calling test.
  void openT60() {
    later(1000);
    down(t60X, valueY);
    up(t60X, valueY);
    ASSERT_TRUE(panel->Entry().has_value());
  }
  // Delivers clipboard text the way the window does: as an event of its own, separate from the
  // shortcut that asked for it.
  void paste(std::string text) {
    Event event;
    event.Kind = EventClipboard;
    event.Text = std::move(text);
    event.Ok = true;
    panel->Event(event);
  }
  std::pair<size_t, size_t> selection() const {
    return {panel->Entry()->selectionStart(), panel->Entry()->selectionEnd()};
  }
};

// Enter closes the entry in every case, but an edit is sent only if the text parses and differs
// from what the entry opened with. An edit is three calls: begin, perform and end.
TEST_F(PanelEntry, EnterAppliesTheTypedValue) {
  const struct {
    std::string_view typed;
    double plain;
    bool edits;
  } cases[] = {
      {"1", 10, true},        // below the range: clamped to the minimum
      {"0.8 s", 800, true},   // seconds into a parameter in ms
      {"800 ms", 800, true},  //
      {"12 dB", 500, false},  // rejected: the value stays
      {"500", 500, false},    // unchanged text: nothing to apply
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    registry->Get(t60ID)->SetPlain(500);
    openT60();
    EXPECT_EQ(entryText(), "500");
    // Everything is selected on opening, which is why the typed text below replaces "500" instead
    // of adding to it.
    EXPECT_EQ(selection(), (std::pair<size_t, size_t>{0, 3}));
    params.calls.clear();
    type(c.typed);
    EXPECT_EQ(entryText(), c.typed);
    key(KeyEnter);
    EXPECT_FALSE(panel->Entry().has_value());
    EXPECT_NEAR(plain(t60ID), c.plain, 1e-9);
    EXPECT_EQ(params.calls.size(), c.edits ? 3u : 0u);
  }
}

// Tab does two things here: it applies the text like Enter and then moves the focus to the next
// control.
TEST_F(PanelEntry, EscapeDropsTheTextAndTabApplies) {
  openT60();
  type("900");
  key(KeyEscape);
  EXPECT_FALSE(panel->Entry().has_value());
  EXPECT_NEAR(plain(t60ID), 500, 1e-9);
  openT60();
  type("900");
  EXPECT_TRUE(key(KeyTab));
  EXPECT_NEAR(plain(t60ID), 900, 1e-9);
  EXPECT_EQ(panel->Focused(), &panel->At(1));  // the press focused T60; Tab moved on
}

// Leaving the entry by either route applies the text, unlike Escape, so a typed value isn't lost
// when the user clicks away.
TEST_F(PanelEntry, FocusLossAndAPressElsewhereCommit) {
  openT60();
  type("700");
  panel->Event(pointer(EventFocusOut, 0, 0));
  EXPECT_NEAR(plain(t60ID), 700, 1e-9);
  openT60();
  type("650");
  down(5, 190);
  EXPECT_NEAR(plain(t60ID), 650, 1e-9);
  EXPECT_FALSE(panel->Entry().has_value());
}

// The steps build on each other, starting with all of "500" selected and the caret at 3. Left
// drops the selection and goes to 2; Shift then extends from that anchor to 1 and to 0. Backspace
// removes the selected "50", and at either end of the text a delete with nothing to remove does
// nothing.
TEST_F(PanelEntry, CaretAndSelectionKeys) {
  openT60();
  const struct {
    Key key;
    Modifiers mods;
    std::string text;
    size_t from, to;
  } steps[] = {
      {KeyLeft, 0, "500", 2, 2},        {KeyLeft, ModShift, "500", 1, 2},
      {KeyHome, ModShift, "500", 0, 2}, {KeyBackspace, 0, "0", 0, 0},
      {KeyBackspace, 0, "0", 0, 0},     {KeyEnd, 0, "0", 1, 1},
      {KeyDelete, 0, "0", 1, 1},        {KeyBackspace, 0, "", 0, 0},
  };
  for (const auto& s : steps) {
    key(s.key, s.mods);
    EXPECT_EQ(entryText(), s.text) << int(s.key);
    EXPECT_EQ(selection(), (std::pair<size_t, size_t>{s.from, s.to})) << int(s.key);
  }
}

// The limit applies to the text after the selection is replaced. Removing the three selected
// characters leaves 21, so just "abc" of the paste fits.
TEST_F(PanelEntry, HoldsAtMostTwentyFourCharacters) {
  openT60();
  type("123456789012345678901234567");
  EXPECT_EQ(entryText(), "123456789012345678901234");
  key(KeyLeft, ModShift);
  key(KeyLeft, ModShift);
  key(KeyLeft, ModShift);
  paste("abcdef");
  EXPECT_EQ(entryText(), "123456789012345678901abc");
}

// Copy leaves the text and cut empties it, so both put "500" on the clipboard. Control+V merely
// sends a request; the text arrives later as an event, of which the first line is taken with its
// outer spaces trimmed.
TEST_F(PanelEntry, ClipboardShortcutsAndPaste) {
  openT60();
  key(KeyNone, ModControl, 0, 'c');
  key(KeyNone, ModControl, 0, 'x');
  EXPECT_EQ(window.clipboard, (std::vector<std::string>{"500", "500"}));
  EXPECT_EQ(entryText(), "");
  type("12");
  key(KeyNone, ModControl, 0, 'A');
  EXPECT_EQ(selection(), (std::pair<size_t, size_t>{0, 2}));
  key(KeyNone, ModControl, 0, 'v');
  EXPECT_EQ(window.clipboardRequests, 1);
  paste("  0.8 s  \nsecond line");
  EXPECT_EQ(entryText(), "0.8 s");
  key(KeyNone, ModControl, 'q', 'q');  // not a shortcut, and Control keeps it from typing
  EXPECT_EQ(entryText(), "0.8 s");

  Event equivalent;
  equivalent.Kind = EventKeyEquivalent;
  // Caps Lock is ignored when matching a shortcut, as is the capital letter it causes. Shift is
  // not: the same key with Meta and Shift is left unused.
  equivalent.Mods = ModMeta | ModCapsLock;
  equivalent.Rune = 'A';
  EXPECT_TRUE(panel->Event(equivalent));
  EXPECT_EQ(selection(), (std::pair<size_t, size_t>{0, 5}));
  equivalent.Mods = ModMeta | ModShift;
  EXPECT_FALSE(panel->Event(equivalent));
  key(KeyEnter);
  EXPECT_NEAR(plain(t60ID), 800, 1e-9);
}

TEST_F(PanelEntry, ClickPlacesTheCaretNearest) {
  openT60();
  later(1000);
  down(0, valueY);  // outside the field: commits and closes
  openT60();
  // Without this wait the next press could count as a double click, which selects all instead of
  // placing the caret.
  later(1000);
  down(74.667 + 1, valueY);  // the field's left end: before the first character
  EXPECT_EQ(selection(), (std::pair<size_t, size_t>{0, 0}));
  later(1000);
  down(t60X + 30, valueY);
  EXPECT_EQ(selection(), (std::pair<size_t, size_t>{3, 3}));
}

}  // namespace
}  // namespace corvan::panelkit::testing
