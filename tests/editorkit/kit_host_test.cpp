// The kit's editor as a host sees it: through createView, the plug-view tables and the fake
// plug frame with its run loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit_fixture.h"

namespace corvan::editorkit {
namespace {

using Calls = std::vector<std::string>;

// Drives an editor through the plug-view tables as a plug-in host would and checks the result
// codes, the content log and what stays open. The tests create a view, attach it, and either fire
// the fake host's timers or send input through the view. They also end the editor's life in less
// regular ways: a refused timer, a release without removed, and a release from inside the host's
// own resize call. The fixture's tear-down then adds its checks for left-over references, timers
// and windows.
bool sameRect(const vst3::ViewRect& a, const vst3::ViewRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(KitTest, TheHostsRunLoopDrivesTheEditorBetweenAttachedAndRemoved) {
  createView();
  vst3::ViewRect rect{};
  ASSERT_EQ(view->vtbl->getSize(view, &rect), vst3::kResultOk);
  EXPECT_TRUE(sameRect(rect, {0, 0, 320, 196}));
  EXPECT_EQ(view->vtbl->canResize(view), vst3::kResultFalse);

  ASSERT_EQ(attach(), vst3::kResultOk);
  ASSERT_EQ(host.timers().size(), 1u);
  EXPECT_EQ(host.timers()[0].milliseconds, 16u);
  window().Inject(eventOf(native::EventPointerDown, 10, 20));
  // Set after the event was injected, yet expected to cause the second paint: the event waits in
  // the window until the tick delivers it. The first paint belongs to attaching.
  content->onEvent = [](Kit& kit, const native::Event&) { kit.Invalidate(); };
  tick();
  EXPECT_EQ(log, (Calls{"Attached", "Paint", "Event 2", "Paint"}));
  EXPECT_EQ(window().Presents, 2);

  ASSERT_EQ(removed(), vst3::kResultOk);
  EXPECT_TRUE(host.timers().empty());
  EXPECT_TRUE(window().Closed());
  EXPECT_EQ(log.back(), "Detached");
  EXPECT_EQ(wheel(1), vst3::kResultFalse) << "no input without a window";
}

TEST_F(KitTest, GetSizeAnswersTheScaleSetBeforeAttaching) {
  struct Case {
    float factor;
    vst3::tresult answer;
    int32_t width, height;
  };
  options.Scalable = true;
  // At factor 1.5 the 320x196 content becomes 480x294. Factor 0.25 is refused, so its row expects
  // the unscaled size.
  for (const Case& c : {Case{1, vst3::kResultOk, 320, 196}, Case{1.5f, vst3::kResultOk, 480, 294},
                        Case{2, vst3::kResultOk, 640, 392}, Case{3, vst3::kResultOk, 960, 588},
                        Case{0.25f, vst3::kResultFalse, 320, 196}}) {
    SCOPED_TRACE(c.factor);
    createView();
    ASSERT_EQ(scale(c.factor), c.answer);
    vst3::ViewRect rect{};
    ASSERT_EQ(view->vtbl->getSize(view, &rect), vst3::kResultOk);
    EXPECT_TRUE(sameRect(rect, {0, 0, c.width, c.height}));
    // The window opens at the size the host read, without asking for another.
    ASSERT_EQ(attach(), vst3::kResultOk);
    EXPECT_TRUE(host.resizeRequests.empty());
    EXPECT_EQ(window().size(), (native::Size{c.width, c.height}));
    EXPECT_EQ(window().LastFrame.Width, c.width);
    ASSERT_EQ(removed(), vst3::kResultOk);
    // Each round makes a new instance; without this release, createView would overwrite the
    // pointers and their references would never be given back.
    releaseInstance();
  }
}

TEST_F(KitTest, AHostThatReleasesTheViewInsideResizeViewLeavesNothingOpen) {
  options.Scalable = true;
  createView();
  ASSERT_EQ(attach(), vst3::kResultOk);
  // The target is now 640x392 while the window keeps its old size, so the next attach has to ask
  // the host for a resize, and that request sets off the hook below.
  ASSERT_EQ(scale(2), vst3::kResultOk);  // granted, but the host never resizes
  ASSERT_EQ(removed(), vst3::kResultOk);
  host.duringResize = [&](vst3::IPlugView* asked, vst3::ViewRect*) {
    asked->vtbl->setFrame(asked, nullptr);
    asked->vtbl->unknown.release(asked);
    // The hook has given back the fixture's reference, so the pointer is cleared to keep TearDown
    // from releasing it again.
    view = nullptr;
  };
  // A separate copy, because the hook clears the member while this call is still running.
  vst3::IPlugView* attaching = view;
  EXPECT_EQ(attaching->vtbl->attached(attaching, reinterpret_cast<void*>(1), "X11EmbedWindowID"),
            vst3::kResultFalse);
  EXPECT_EQ(view, nullptr);
  EXPECT_TRUE(host.timers().empty());
  EXPECT_TRUE(window().Closed());
  EXPECT_EQ(log.back(), "Detached");
}

TEST_F(KitTest, WithoutARunLoopTimerThereIsNoEditor) {
  createView();
  host.refuseTimers = true;
  EXPECT_EQ(attach(), vst3::kResultFalse);
  EXPECT_TRUE(window().Closed());
  // The content hears Detached without ever having heard Attached, so a content's Detached must
  // not rely on Attached having run.
  EXPECT_EQ(log, (Calls{"Detached"}));
  host.refuseTimers = false;
  EXPECT_EQ(attach(), vst3::kResultOk) << "a later attachment can succeed";
  EXPECT_EQ(host.timers().size(), 1u);
  EXPECT_EQ(removed(), vst3::kResultOk);
}

TEST_F(KitTest, HostInputReachesTheContent) {
  createView();
  EXPECT_EQ(keyDown(u'a', 0, 0), vst3::kResultFalse) << "before attached";
  ASSERT_EQ(attach(), vst3::kResultOk);
  log.clear();
  EXPECT_EQ(focus(true), vst3::kResultOk);
  EXPECT_EQ(keyDown(u'a', 0, 0), vst3::kResultOk);
  content->hostKeyAnswer = false;
  EXPECT_EQ(keyDown(u'b', 0, 0), vst3::kResultFalse);
  EXPECT_EQ(wheel(-1), vst3::kResultOk);
  content->used = false;
  EXPECT_EQ(wheel(1), vst3::kResultFalse);
  // The wheel event is logged twice: used = false changes only the answer to the host, not the
  // delivery. The key sent before attaching appears neither here nor in hostKeys.
  EXPECT_EQ(log, (Calls{"Event 10", "HostKey down", "HostKey down", "Event 7", "Event 7"}));
  ASSERT_EQ(content->hostKeys.size(), 2u);
  EXPECT_EQ(content->hostKeys[0].Character, u'a');
  EXPECT_EQ(removed(), vst3::kResultOk);
}

TEST_F(KitTest, ReleasingTheViewUnderAnOpenEditorClosesEverything) {
  content->onAttached = [&](Kit& kit) { kit.Track(&drag); };
  createView();
  ASSERT_EQ(attach(), vst3::kResultOk);
  ASSERT_FALSE(drag.Begin(3, 0, 0));
  log.clear();
  // The frame is taken away and the view released with no call to removed, so the release alone
  // has to close the editor.
  view->vtbl->setFrame(view, nullptr);
  view->vtbl->unknown.release(view);
  view = nullptr;
  // The tracked drag's open edit on parameter 3 must end before the content is detached.
  EXPECT_EQ(log, (Calls{"EndEdit 3", "Detached"}));
  EXPECT_TRUE(window().Closed());
}

}  // namespace
}  // namespace corvan::editorkit
