// The reverb's editor in a host's window: mouse, wheel and keys become host edits, host
// changes move the dials, and the editor leaves nothing behind however it goes away.
#include <xcb/xcb.h>

#include <cmath>

#include "e2e/editor/editor_host.h"
#include "e2e/editor/reverb_places.h"

namespace corvan::e2e {
namespace {

class ReverbEditorTest : public EditorHostTest {
 protected:
  std::vector<uint8_t> read(const Area& area) const {
    return pixels(area.x, area.y, area.width, area.height);
  }
  bool repainted(const std::vector<uint8_t>& before, const Area& area) {
    return repaintedFrom(before, area.x, area.y, area.width, area.height);
  }
  // Repainted by the very next round of the run loop: one tick, then only waiting for the
  // server to show what that tick presented.
  bool repaintedByOneTick(const std::vector<uint8_t>& before, const Area& area) {
    tick();
    return waitUntil([&] { return read(area) != before; });
  }
};

TEST_F(ReverbEditorTest, BothClassesShowTheEditorWithTheirOwnTitle) {
  open(0);
  vst3::ViewRect size{};
  ASSERT_EQ(view->vtbl->getSize(view, &size), vst3::kResultOk);
  EXPECT_EQ(size.right - size.left, 320);
  EXPECT_EQ(size.bottom - size.top, 196);
  const std::vector<uint8_t> normal = read(title);
  const std::vector<uint8_t> dials = read(t60Value);
  EXPECT_EQ(controller->vtbl->createView(controller, "other"), nullptr);
  closeInstance();
  EXPECT_TRUE(children(parent).empty());

  // A second instance, of the retained class, in the same host window.
  open(1);
  EXPECT_NE(read(title), normal);
  EXPECT_EQ(read(t60Value), dials);
}

// The run loops of Linux hosts: one that fires timers on its own and refuses descriptor watches
// (Ardour's), and one that wakes only when a watched descriptor is readable and fires timers
// only then (the VST3 SDK's editor host). The editor lives under both.
class RunLoopEditorTest
    : public ReverbEditorTest,
      public ::testing::WithParamInterface<testing::FakePlugFrame::Descriptors> {
 protected:
  void SetUp() override {
    ReverbEditorTest::SetUp();
    frame.descriptors = GetParam();
  }
};

INSTANTIATE_TEST_SUITE_P(
    Hosts, RunLoopEditorTest,
    ::testing::Values(testing::FakePlugFrame::Descriptors::Refused,
                      testing::FakePlugFrame::Descriptors::Serviced),
    [](const ::testing::TestParamInfo<testing::FakePlugFrame::Descriptors>& param) {
      return param.param == testing::FakePlugFrame::Descriptors::Refused ? "TimersOnly"
                                                                         : "DescriptorsOnly";
    });

TEST_P(RunLoopEditorTest, DraggingTheT60DialIsOneEditAndChangesItsValueText) {
  open();
  const bool watched = GetParam() == testing::FakePlugFrame::Descriptors::Serviced;
  EXPECT_EQ(frame.watches().size(), watched ? 1u : 0u);
  const std::vector<uint8_t> before = read(t60Value);
  pointAt(t60X, dialY);
  press(true);
  ASSERT_TRUE(until([&] { return calls("beginEdit", t60).size() == 1; }));
  for (double y = dialY - 10; y >= dialY - 40; y -= 10) pointAt(t60X, y);
  ASSERT_TRUE(until([&] { return !calls("performEdit", t60).empty(); }));
  press(false);
  ASSERT_TRUE(until([&] { return calls("endEdit", t60).size() == 1; }));
  tick();
  EXPECT_EQ(calls("beginEdit", t60).size(), 1u);
  EXPECT_EQ(calls("endEdit", t60).size(), 1u);
  // 40 units up is a fifth of the sweep; the host heard the values the dial took.
  const auto performed = calls("performEdit", t60);
  EXPECT_NEAR(performed.back().value, t60Default + 0.2, 1e-9);
  EXPECT_DOUBLE_EQ(normalized(t60), performed.back().value);
  for (const auto& call : handler.calls()) EXPECT_EQ(call.id, t60) << call.method;
  EXPECT_TRUE(repainted(before, t60Value));
  closeView();
  EXPECT_TRUE(frame.watches().empty());
  EXPECT_TRUE(frame.timers().empty());
}

TEST_F(ReverbEditorTest, TheWheelOverMixTurnsItByOnePercentANotch) {
  open();
  const std::vector<uint8_t> before = read(mixValue);
  pointAt(640.0 / 3, dialY);
  for (int button : {4, 4, 5, 4}) {  // up, up, down, up: two notches up in the end
    fakeButton(static_cast<uint8_t>(button), true);
    fakeButton(static_cast<uint8_t>(button), false);
  }
  ASSERT_TRUE(until([&] { return calls("performEdit", mix).size() == 4; }));
  EXPECT_NEAR(plain(mix), 32, 1e-9);
  EXPECT_EQ(calls("beginEdit", mix).size(), 4u);  // each notch is a complete edit
  EXPECT_EQ(calls("endEdit", mix).size(), 4u);
  EXPECT_TRUE(repainted(before, mixValue));
}

TEST_F(ReverbEditorTest, ADoubleClickOnTheKnobResetsT60To500Milliseconds) {
  open();
  ASSERT_EQ(controller->vtbl->setParamNormalized(controller, t60, 0.5), vst3::kResultOk);
  tick();
  doubleClickAt(t60X, dialY);
  ASSERT_TRUE(until([&] { return !calls("performEdit", t60).empty(); }));
  EXPECT_DOUBLE_EQ(plain(t60), 500);
  EXPECT_DOUBLE_EQ(calls("performEdit", t60).back().value, t60Default);
  EXPECT_TRUE(until([&] { return calls("endEdit", t60).size() == 2; }));
}

TEST_F(ReverbEditorTest, TheAlgorithmListOpensAsAPopupAndAClickChoosesJCRev) {
  open();
  const size_t topLevel = children(screen->root).size();
  const std::vector<uint8_t> before = read(algorithmBox);
  clickAt(200, boxY);
  ASSERT_TRUE(until([&] { return children(screen->root).size() == topLevel + 1; }));
  // The second row of the list: 'modified TOVRA "JCRev"'.
  clickAt(140, listTop + 4 + 24 + 12);
  ASSERT_TRUE(until([&] { return !calls("performEdit", algorithm).empty(); }));
  EXPECT_DOUBLE_EQ(calls("performEdit", algorithm).back().value, 0.25);
  EXPECT_DOUBLE_EQ(normalized(algorithm), 0.25);
  EXPECT_TRUE(until([&] { return children(screen->root).size() == topLevel; }));
  EXPECT_TRUE(repainted(before, algorithmBox));
}

TEST_F(ReverbEditorTest, RemovedWithTheListOpenTheEditorLeavesNoPopup) {
  open();
  const size_t topLevel = children(screen->root).size();
  clickAt(200, boxY);
  ASSERT_TRUE(until([&] { return children(screen->root).size() == topLevel + 1; }));
  EXPECT_EQ(view->vtbl->removed(view), vst3::kResultOk);
  sync();
  EXPECT_EQ(children(screen->root).size(), topLevel);
  EXPECT_TRUE(children(parent).empty());
  // Attached again, the editor starts without a list.
  ASSERT_EQ(view->vtbl->attached(view, reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                                 vst3::kPlatformTypeX11EmbedWindowID),
            vst3::kResultOk);
  for (int round = 0; round < 3; ++round) tick();
  EXPECT_EQ(children(screen->root).size(), topLevel);
  EXPECT_EQ(children(parent).size(), 1u);
}

TEST_F(ReverbEditorTest, TypingASecondsValueIntoTheValueFieldSetsMilliseconds) {
  open();
  const std::vector<uint8_t> before = read(t60Value);
  clickAt(t60X, valueY);
  // The entry shows in the field once the editor has taken the click, and with it the focus.
  ASSERT_TRUE(repainted(before, t60Value));
  typeKeys({'0', '.', '8', ' ', 's', 0xff0d /* Return */});
  ASSERT_TRUE(until([&] { return !calls("performEdit", t60).empty(); }));
  EXPECT_NEAR(plain(t60), 800, 1e-9);
  EXPECT_EQ(calls("beginEdit", t60).size(), 1u);
  EXPECT_TRUE(until([&] { return calls("endEdit", t60).size() == 1; }));
}

TEST_F(ReverbEditorTest, HostChangesAndProgramsMoveTheDialsOnTheNextTick) {
  open();
  std::vector<uint8_t> t60Before = read(t60Value);
  ASSERT_EQ(controller->vtbl->setParamNormalized(controller, t60, 0.5), vst3::kResultOk);
  EXPECT_TRUE(repaintedByOneTick(t60Before, t60Value));

  t60Before = read(t60Value);
  const std::vector<uint8_t> mixBefore = read(mixValue);
  const std::vector<uint8_t> boxBefore = read(algorithmBox);
  // The last program, "Long": 600 ms, 60 %, PRCRev.
  ASSERT_EQ(controller->vtbl->setParamNormalized(controller, program, 1.0), vst3::kResultOk);
  EXPECT_TRUE(repaintedByOneTick(mixBefore, mixValue));
  EXPECT_NE(read(t60Value), t60Before);
  EXPECT_NE(read(algorithmBox), boxBefore);
  EXPECT_DOUBLE_EQ(plain(mix), 60);
  // The editor made none of these changes; the host hears only of the values the program
  // changed, once each, as the program left them (on the tick that repainted the dials).
  std::vector<std::pair<vst3::ParamID, double>> performed;
  for (const auto& call : handler.calls()) {
    if (call.method == "performEdit") performed.emplace_back(call.id, call.value);
  }
  EXPECT_EQ(
      performed,
      (std::vector<std::pair<vst3::ParamID, double>>{
          {t60, normalized(t60)}, {mix, normalized(mix)}, {algorithm, normalized(algorithm)}}));
}

TEST_F(ReverbEditorTest, KeysForwardedByTheHostMoveTheFocusedDial) {
  open();
  const std::vector<uint8_t> before = read(t60Value);
  EXPECT_EQ(view->vtbl->onKeyDown(view, 0, keyTab, 0), vst3::kResultOk);
  EXPECT_EQ(view->vtbl->onKeyDown(view, 0, keyUp, 0), vst3::kResultOk);
  EXPECT_NEAR(normalized(t60), t60Default + 0.01, 1e-12);
  EXPECT_EQ(calls("beginEdit", t60).size(), 1u);
  EXPECT_EQ(calls("performEdit", t60).size(), 1u);
  EXPECT_EQ(calls("endEdit", t60).size(), 1u);
  // A key the editor has no use for goes back to the host.
  EXPECT_EQ(view->vtbl->onKeyDown(view, 0, 40 /* F1 */, 0), vst3::kResultFalse);
  EXPECT_TRUE(repainted(before, t60Value));
}

TEST_F(ReverbEditorTest, GoingAwayMidDragEndsTheEditAndLeavesNoWindow) {
  for (bool releaseOnly : {false, true}) {
    SCOPED_TRACE(releaseOnly ? "the view released while attached" : "removed, then released");
    open();
    const size_t performs = calls("performEdit", t60).size();
    const size_t ends = calls("endEdit", t60).size();
    pointAt(t60X, dialY);
    press(true);
    pointAt(t60X, dialY - 20);
    ASSERT_TRUE(until([&] { return calls("performEdit", t60).size() > performs; }));
    ASSERT_EQ(calls("endEdit", t60).size(), ends);
    if (!releaseOnly) {
      EXPECT_EQ(view->vtbl->removed(view), vst3::kResultOk);
      EXPECT_EQ(calls("endEdit", t60).size(), ends + 1);
      EXPECT_TRUE(frame.timers().empty());
    }
    view->vtbl->unknown.release(view);
    view = nullptr;
    EXPECT_EQ(calls("endEdit", t60).size(), ends + 1);
    sync();
    EXPECT_TRUE(children(parent).empty());
    press(false);
    closeInstance();  // the next round makes a new instance and editor in the same window
  }
}

TEST_F(ReverbEditorTest, TheParentDestroyedUnderTheOpenEditorLeavesTheHostRunning) {
  open();
  pointAt(t60X, dialY);
  press(true);
  ASSERT_TRUE(until([&] { return calls("beginEdit", t60).size() == 1; }));
  xcb_destroy_window(conn, parent);
  parent = 0;
  sync();
  // The editor notices on its next ticks, ends the edit and lets its window go.
  EXPECT_TRUE(until([&] { return calls("endEdit", t60).size() == 1; }));
  press(false);
  for (int round = 0; round < 5; ++round) tick();
  // The host goes on using the view and the instance as usual.
  EXPECT_EQ(view->vtbl->onKeyDown(view, 0, keyUp, 0), vst3::kResultFalse);
  EXPECT_EQ(controller->vtbl->setParamNormalized(controller, mix, 0.7), vst3::kResultOk);
  tick();
  view->vtbl->removed(view);
  view->vtbl->unknown.release(view);
  view = nullptr;
  EXPECT_DOUBLE_EQ(normalized(mix), 0.7);
}

}  // namespace
}  // namespace corvan::e2e
