// Pressing and dragging: one begin, one perform per changed snapped value and one end however
// the hold ends; double-click resets; refused edits and captures; buttons and number fields.
#include <gtest/gtest.h>

#include <limits>

#include "panelkit/controls/buttons.h"
#include "panelkit/support/panel_fixture.h"

namespace corvan::panelkit::testing {
namespace {

using native::EventCaptureLost;
using native::EventFocusOut;

// The column through the T60 dial, a third of the way across a 320-unit width. Tests press the
// knob at dialY and the value field below it at y 131; Mix sits in the next column, at 640.0 / 3.
constexpr double t60X = 320.0 / 3;
constexpr double dialY = 93;

// Formats an expected entry of params.calls. %g keeps six significant digits, so the exact value
// is checked separately with EXPECT_DOUBLE_EQ.
std::string perform(uint32_t id, double v) { return Errorf("PerformEdit %d %g", id, v).Text(); }

class PanelDrag : public PanelTest {};

// Only vertical travel counts, and each move adds its own share to the value. 100 units up give
// 100 / 200 = 0.5; the next 100 with Shift give 100 / 2000 = 0.05, so pressing Shift in mid-drag
// rescales just the travel after it and the value doesn't jump.
TEST_F(PanelDrag, DragSweepsTwoHundredUnitsOrTwoThousandWithShift) {
  const double start = normalized(t60ID);
  ASSERT_TRUE(down(t60X, dialY));
  moveTo(t60X + 30, dialY);  // sideways: nothing
  moveTo(t60X + 30, dialY - 100);
  const double half = normalized(t60ID);
  EXPECT_DOUBLE_EQ(half, start + 0.5);
  moveTo(t60X + 30, dialY - 200, native::ModShift);
  const double fine = normalized(t60ID);
  EXPECT_DOUBLE_EQ(fine, start + 0.55);
  EXPECT_TRUE(up(t60X, dialY - 200));
  // Two performs for three moves: the sideways one left the value unchanged, and the release adds
  // no perform of its own.
  EXPECT_EQ(params.calls, (std::vector<std::string>{"BeginEdit 0", perform(0, half),
                                                    perform(0, fine), "EndEdit 0"}));
  EXPECT_EQ(window.captures, 1);
  EXPECT_EQ(window.releases, 1);
}

// A host that saw BeginEdit must see exactly one EndEdit, whether the user, the window system or
// the panel's owner ends the hold. Each case also has to give the pointer capture back once.
TEST_F(PanelDrag, EveryWayAHoldEndsSendsOneEndEdit) {
  const struct {
    const char* name;
    std::function<void(PanelDrag&)> end;
  } cases[] = {
      {"release", [](PanelDrag& t) { t.up(0, 0); }},
      {"capture lost", [](PanelDrag& t) { t.panel->Event(t.pointer(EventCaptureLost, 0, 0)); }},
      {"focus lost", [](PanelDrag& t) { t.panel->Event(t.pointer(EventFocusOut, 0, 0)); }},
      {"detach", [](PanelDrag& t) { t.panel->Detach(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The records are cleared before the Detach below, so a hold left over from the previous case
    // would show up as an extra EndEdit or release.
    params.calls.clear();
    window.releases = 0;
    panel->Detach();
    panel->Attach(window);
    // The clock is not advanced between cases, so this press counts as a first click only because
    // the reattachment forgot the one before it.
    ASSERT_TRUE(down(t60X, dialY));
    moveTo(t60X, dialY - 10);
    c.end(*this);
    moveTo(t60X, dialY - 20);  // after the end: no hold, no edit
    // Begin, one perform for the 10-unit move, end. A hold that survived c.end would add a fourth
    // call through the move to dialY - 20.
    ASSERT_EQ(params.calls.size(), 3u);
    EXPECT_EQ(params.calls.front(), "BeginEdit 0");
    EXPECT_EQ(params.calls.back(), "EndEdit 0");
    EXPECT_EQ(window.releases, 1);
  }
}

// The drag keeps its unsnapped travel but reports only snapped values. With four steps a step is
// 0.25 wide, so the travel must pass 0.125, or 25 units, before the first perform.
TEST_F(PanelDrag, DragWithinOneStepPerformsNothing) {
  Layout layout = reverbLayout();
  layout.Controls = {dialOf(algorithmID, 100, 100)};
  build(std::move(layout));
  down(100, 100);
  moveTo(100, 90);  // 10 units: a twentieth of the sweep, less than half of one of four steps
  up(100, 90);
  EXPECT_EQ(params.calls, (std::vector<std::string>{"BeginEdit 2", "EndEdit 2"}));
  // Moves the clock past the double-click time; otherwise the next press at the same point would
  // reset the parameter instead of starting a drag.
  later(1000);
  down(100, 100);
  // 30 units are 30 / 200 = 0.15, beyond the half step of 0.125, so the value snaps to 0.25.
  moveTo(100, 70);
  up(100, 70);
  // Entries 0 to 2 are the first drag's begin and end and this drag's begin.
  EXPECT_EQ(params.calls[3], perform(2, 0.25));
}

// The press begins the edit first and captures the pointer second. A refused begin therefore stops
// before any capture and owes no EndEdit, while a refused capture comes after an accepted begin
// and has to close it.
TEST_F(PanelDrag, RefusedEditOrCaptureHoldsNothing) {
  params.beginError = Error::New("refused");
  down(t60X, dialY);
  moveTo(t60X, dialY - 50);
  EXPECT_EQ(params.calls, (std::vector<std::string>{"BeginEdit 0"}));
  EXPECT_EQ(window.captures, 0);

  params.beginError = {};
  params.calls.clear();
  window.captureAnswer = false;
  later(1000);
  down(t60X, dialY);
  moveTo(t60X, dialY - 50);
  EXPECT_EQ(params.calls, (std::vector<std::string>{"BeginEdit 0", "EndEdit 0"}));
}

// The host may tear the panel down from within its own BeginEdit callback, while the press is
// still being handled. The press must notice this on return: the accepted edit still gets its
// EndEdit, and no capture is requested.
TEST_F(PanelDrag, DetachInsideBeginEditLeavesNoHold) {
  params.onBegin = [this] { panel->Detach(); };
  down(t60X, dialY);
  params.onBegin = nullptr;
  EXPECT_EQ(params.calls, (std::vector<std::string>{"BeginEdit 0", "EndEdit 0"}));
  EXPECT_EQ(window.captures, 0);
}

// The second press resets only if it is close in both time and place: 400 ms and 3 units still
// count, 500 ms or 5 units don't. A press that misses either limit is an ordinary one, with a
// begin and an end but no perform.
TEST_F(PanelDrag, DoubleClickOnTheKnobResetsToTheDefault) {
  const double fallback = normalized(t60ID);
  const struct {
    int apart;  // milliseconds between the presses
    double dx;
    bool resets;
  } cases[] = {{300, 3, true}, {500, 3, false}, {300, 5, false}, {400, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.apart);
    // Puts the value away from the default, so that a reset is visible and produces a perform.
    registry->Get(t60ID)->SetNormalized(0.7);
    later(1000);
    down(t60X, dialY);
    up(t60X, dialY);
    later(c.apart);
    // Drops the first click's begin and end, leaving just what the second press and its release
    // send.
    params.calls.clear();
    down(t60X + c.dx, dialY);
    up(t60X + c.dx, dialY);
    EXPECT_DOUBLE_EQ(normalized(t60ID), c.resets ? fallback : 0.7);
    const std::vector<std::string> reset = {"BeginEdit 0", perform(0, fallback), "EndEdit 0"};
    const std::vector<std::string> press = {"BeginEdit 0", "EndEdit 0"};
    EXPECT_EQ(params.calls, c.resets ? reset : press);
  }
}

// One click opens the entry with the value's text. End then collapses the selection, so the full
// range 0 to 3 found afterwards can only come from the second click. None of this edits the
// parameter.
TEST_F(PanelDrag, ValueFieldClickOpensTheEntryAndDoubleClickSelectsAll) {
  down(t60X, 131);
  up(t60X, 131);
  ASSERT_TRUE(panel->Entry().has_value());
  EXPECT_EQ(entryText(), "500");
  key(native::KeyEnd);
  EXPECT_FALSE(panel->Entry()->hasSelection());
  later(200);
  down(t60X + 1, 131);
  EXPECT_EQ(panel->Entry()->selectionStart(), 0u);
  EXPECT_EQ(panel->Entry()->selectionEnd(), 3u);
  EXPECT_TRUE(params.calls.empty());
}

// A stepped control saves fractions of a notch until they make a whole one, while a continuous
// control applies them at once at 0.01 per notch, or 0.001 with Shift.
TEST_F(PanelDrag, WheelAccumulatesOnAStepNotOnContinuousControls) {
  registry->Get(algorithmID)->SetNormalized(0.5);
  // The event counts as used although the value stays, because the 0.4 went into the accumulator.
  EXPECT_TRUE(scroll(100, 170, 0.4));
  EXPECT_DOUBLE_EQ(normalized(algorithmID), 0.5);
  EXPECT_TRUE(scroll(100, 170, 0.7));  // 1.1: one step towards the first entry, 0.1 kept
  EXPECT_DOUBLE_EQ(normalized(algorithmID), 0.25);
  // The kept 0.1 plus 0.9 completes the second step, from 0.25 to 0.
  EXPECT_TRUE(scroll(100, 170, 0.9));
  EXPECT_DOUBLE_EQ(normalized(algorithmID), 0);

  const double mix = normalized(mixID);
  scroll(640.0 / 3, dialY, 0.5);
  EXPECT_DOUBLE_EQ(normalized(mixID), mix + 0.005);
  scroll(640.0 / 3, dialY, 1, native::ModShift);
  EXPECT_DOUBLE_EQ(normalized(mixID), mix + 0.006);
  EXPECT_FALSE(scroll(5, 5, 1));  // no control there
}

// Non-finite distances are rejected as unused before they can reach a value or the accumulator.
// Huge finite ones are accepted and stop at the end of the range. The two controls move in
// opposite directions: up raises Mix to 1 but takes Algorithm to its first entry, 0.
TEST_F(PanelDrag, WheelIgnoresNonFiniteDistancesAndBoundsHugeOnes) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double distance;
    bool used;
    double mixAfter;        // Mix starts at 0.5
    double algorithmAfter;  // Algorithm starts at 0.5
  };
  for (const Case& c : {
           Case{"NaN", nan, false, 0.5, 0.5},
           Case{"+Inf", inf, false, 0.5, 0.5},
           Case{"-Inf", -inf, false, 0.5, 0.5},
           Case{"huge up", 1e30, true, 1, 0},
           Case{"huge down", -3e38, true, 0, 1},
       }) {
    SCOPED_TRACE(c.name);
    // A fresh panel for each case, so no accumulated fraction carries over from the one before.
    build(reverbLayout());
    registry->Get(mixID)->SetNormalized(0.5);
    registry->Get(algorithmID)->SetNormalized(0.5);
    EXPECT_EQ(scroll(640.0 / 3, dialY, c.distance), c.used);
    EXPECT_DOUBLE_EQ(normalized(mixID), c.mixAfter);
    EXPECT_EQ(scroll(100, 170, c.distance), c.used);
    EXPECT_DOUBLE_EQ(normalized(algorithmID), c.algorithmAfter);
    // The choice's accumulator is still sound: one notch each way is one step each way.
    registry->Get(algorithmID)->SetNormalized(0.5);
    // If part of the huge distance had stayed in the accumulator, this notch would move more than
    // one step, or none.
    EXPECT_TRUE(scroll(100, 170, 1));
    EXPECT_DOUBLE_EQ(normalized(algorithmID), 0.25);
    EXPECT_TRUE(scroll(100, 170, -1));
    EXPECT_DOUBLE_EQ(normalized(algorithmID), 0.5);
  }
}

// An open entry takes the wheel event, which is reported as used, without passing it on to the
// dial under the pointer.
TEST_F(PanelDrag, WheelIsSwallowedWhileTyping) {
  down(t60X, 131);
  ASSERT_TRUE(panel->Entry().has_value());
  const double before = normalized(mixID);
  EXPECT_TRUE(scroll(640.0 / 3, dialY, 3));
  EXPECT_DOUBLE_EQ(normalized(mixID), before);
}

// The button stays held while the pointer is away, and its pressed look follows whether the
// pointer is inside. Only the release point decides the push, so it need not match the press
// point.
TEST_F(PanelDrag, ButtonPushesOnlyWhenReleasedInside) {
  int pushes = 0;
  auto push = std::make_shared<Button>();
  push->Common.Label = "Reset";
  push->X = 10;
  push->Y = 50;
  push->W = 80;
  push->Pushed = [&] { ++pushes; };
  Layout layout = reverbLayout();
  layout.Controls = {push};
  build(std::move(layout));
  std::vector<look> looks;

  down(20, 60);
  panel->looks(looks);
  EXPECT_TRUE(looks[0].pressed);
  moveTo(200, 60);
  panel->looks(looks);
  EXPECT_FALSE(looks[0].pressed);
  up(200, 60);
  EXPECT_EQ(pushes, 0);
  later(1000);
  down(20, 60);
  up(30, 62);
  EXPECT_EQ(pushes, 1);
  EXPECT_TRUE(params.calls.empty());  // a button edits no parameter
}

// The press nudges by 0.01 at once, the first repeat comes 400 ms later and the next one 50 ms
// after that. Repeats happen in Tick, so advancing the clock alone changes nothing.
TEST_F(PanelDrag, NumberFieldNudgesAtOnceThenRepeats) {
  auto field = std::make_shared<NumberField>();
  field->Common.ID = mixID;
  field->X = 10;
  field->Y = 50;
  field->W = 120;
  Layout layout = reverbLayout();
  layout.Controls = {field};
  build(std::move(layout));
  const double start = normalized(mixID);
  down(125, 60);  // plus
  EXPECT_DOUBLE_EQ(normalized(mixID), start + 0.01);
  later(399);
  panel->Tick();
  EXPECT_DOUBLE_EQ(normalized(mixID), start + 0.01);
  later(1);
  panel->Tick();
  later(50);
  panel->Tick();
  up(125, 60);
  later(100);
  panel->Tick();
  // Three nudges in all; the tick after the release adds none. The five calls are one begin, three
  // performs and one end, so the whole hold is a single edit for the host.
  EXPECT_NEAR(normalized(mixID), start + 0.03, 1e-12);
  ASSERT_EQ(params.calls.size(), 5u);
  EXPECT_EQ(params.calls.back(), "EndEdit 1");

  // A double click on its value field resets it.
  later(1000);
  down(70, 60);
  later(100);
  down(70, 60);
  EXPECT_DOUBLE_EQ(normalized(mixID), 0.3);
  EXPECT_FALSE(panel->Entry().has_value());
}

}  // namespace
}  // namespace corvan::panelkit::testing
