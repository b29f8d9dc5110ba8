// The services an editor reaches through its context: timers on the host's run loop, resize
// requests through the host's frame, and the project-dirty mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bridge/editor_view_bridge.h"
#include "framework/param/builder.h"
#include "framework/param/registry.h"
#include "framework/stream/error_codes.h"
#include "support/host/fake_component_handler.h"
#include "support/view/view_fixture.h"

namespace corvan::bridge {
namespace {

using corvan::testing::EditorKind;
using corvan::testing::FakePlugFrame;
using plugin::EditorSize;
using namespace std::chrono_literals;

// Exercises the context through which an editor starts timers, asks for a new size, marks the
// project dirty and edits parameters. The fake frame plays the host: it records events, holds
// registered timers and fires them when a test says so. Timers need a view that is attached and
// has a frame with a run loop, hence the order frame, then attach, then StartTimer. Several tests
// stop timers or release the view from inside a callback, where the order of teardown matters
// most.
class ViewTimersTest : public corvan::testing::ViewTest {
 protected:
  // An attached plain editor in the fixture's frame.
  vst3::IPlugView* attachedView() {
    vst3::IPlugView* view = createEditorView(EditorKind::Plain);
    EXPECT_NE(view, nullptr);
    setFrame(view);
    EXPECT_EQ(attach(view), vst3::kResultOk);
    return view;
  }
  int count(const std::string& event) {
    return static_cast<int>(std::count(frame_.events.begin(), frame_.events.end(), event));
  }
};

// Any part of a millisecond counts as a whole one, so a timer never runs faster than asked and no
// interval becomes 0. 16,200 microseconds give 17, while exactly 16 milliseconds stay 16.
TEST_F(ViewTimersTest, IntervalsAreRoundedUpToWholeMilliseconds) {
  vst3::IPlugView* view = attachedView();
  struct Case {
    std::chrono::nanoseconds interval;
    uint64_t milliseconds;
  };
  const Case cases[] = {{1ns, 1},
                        {999'999ns, 1},
                        {1ms, 1},
                        {1'000'001ns, 2},
                        {16ms, 16},
                        {16'200us, 17},
                        {std::chrono::hours(1), 3'600'000}};
  for (const Case& c : cases) {
    ASSERT_FALSE(context().StartTimer(c.interval, [] {}).err);
    // The newest timer is last in the frame's list, so this is the one just started.
    EXPECT_EQ(frame_.timers().back().milliseconds, c.milliseconds) << c.interval.count();
  }
  EXPECT_EQ(frame_.timers().size(), std::size(cases));
  release(view);  // stops them all
}

// Bad arguments give ErrInvalidArgument, while a view or host unable to run timers gives
// ErrNotImplemented.
TEST_F(ViewTimersTest, StartRefusesBadRequestsAndViewsThatCannotRunTimers) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  auto tick = [] {};
  // Detached: no timers yet, with or without a frame.
  EXPECT_TRUE(Is(context().StartTimer(16ms, tick).err, ErrNotImplemented));
  setFrame(view);
  EXPECT_TRUE(Is(context().StartTimer(16ms, tick).err, ErrNotImplemented));
  ASSERT_EQ(attach(view), vst3::kResultOk);

  EXPECT_TRUE(Is(context().StartTimer(16ms, nullptr).err, ErrInvalidArgument));
  EXPECT_TRUE(Is(context().StartTimer(0ns, tick).err, ErrInvalidArgument));
  EXPECT_TRUE(Is(context().StartTimer(-5ms, tick).err, ErrInvalidArgument));
  // The count is still zero: detached views and bad arguments are refused without asking the host.
  EXPECT_EQ(frame_.registerCalls, 0);

  frame_.refuseTimers = true;
  auto refused = context().StartTimer(16ms, tick);
  EXPECT_TRUE(Is(refused.err, ErrNotImplemented));
  // A refused start hands back no stop function, so callers must check the error before using it.
  EXPECT_EQ(refused.value, nullptr);
  EXPECT_EQ(frame_.registerCalls, 1);

  // A frame alone is not enough; this one offers no run loop.
  FakePlugFrame noLoop(FakePlugFrame::RunLoop::Absent);
  view->vtbl->setFrame(view, noLoop.frame());
  EXPECT_TRUE(Is(context().StartTimer(16ms, tick).err, ErrNotImplemented));
  view->vtbl->setFrame(view, nullptr);
  EXPECT_TRUE(Is(context().StartTimer(16ms, tick).err, ErrNotImplemented));
  EXPECT_EQ(view->vtbl->removed(view), vst3::kResultOk);
  release(view);
}

// Two timers share one frame but stop independently. A stop function may be called again without
// unregistering twice.
TEST_F(ViewTimersTest, TicksReachTheEditorAndAStopFunctionStopsOnce) {
  vst3::IPlugView* view = attachedView();
  int fast = 0;
  int slow = 0;
  auto [stopFast, err] = context().StartTimer(16ms, [&] { ++fast; });
  ASSERT_FALSE(err);
  ASSERT_FALSE(context().StartTimer(250ms, [&] { ++slow; }).err);
  frame_.fireAll();
  frame_.fireAll();
  EXPECT_EQ(fast, 2);
  EXPECT_EQ(slow, 2);

  stopFast();
  stopFast();
  EXPECT_EQ(count("unregisterTimer"), 1);
  EXPECT_EQ(frame_.timers().size(), 1u);
  frame_.fireAll();
  EXPECT_EQ(fast, 2);
  // Two rounds before the stop and one after it.
  EXPECT_EQ(slow, 3);
  release(view);
  // Releasing the view stopped the slow timer, whose stop function was never kept.
  EXPECT_EQ(count("unregisterTimer"), 2);
}

// The callback must stay alive until it returns, even when it stops its own timer and the host
// lets go of the handler in the middle of the tick.
TEST_F(ViewTimersTest, ATickThatStopsItsOwnTimerRunsToItsEnd) {
  vst3::IPlugView* view = attachedView();
  // Declared ahead of the callback, which captures it by reference; it gets its value after
  // StartTimer returns and before the first tick.
  plugin::StopTimerFunction stop;
  int ticks = 0;
  int after = 0;
  auto started = context().StartTimer(16ms, [&] {
    ++ticks;
    stop();  // drops the last references but the tick's own
    ++after;
  });
  ASSERT_FALSE(started.err);
  stop = started.value;
  frame_.fire(0);
  EXPECT_EQ(ticks, 1);
  // Proves that the code after stop() still ran with its captures intact.
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(frame_.timers().empty());
  release(view);
}

// Stopping cuts the link to the callback at once, whatever references the host still holds to the
// handler.
TEST_F(ViewTimersTest, AStoppedTimerThatTheHostStillHoldsCallsNothing) {
  vst3::IPlugView* view = attachedView();
  int ticks = 0;
  auto [stop, err] = context().StartTimer(16ms, [&] { ++ticks; });
  ASSERT_FALSE(err);
  vst3::ITimerHandler* handler = frame_.timers().at(0).handler;
  handler->vtbl->unknown.addRef(handler);  // a host that keeps a reference past unregistering
  stop();
  handler->vtbl->onTimer(handler);
  EXPECT_EQ(ticks, 0);
  // The host's extra reference was the last one left.
  EXPECT_EQ(handler->vtbl->unknown.release(handler), 0u);
  release(view);
}

// A failed attach undoes what the editor started during it, so the view is detached again and can
// be attached later.
TEST_F(ViewTimersTest, AnAttachThatFailsAfterStartingATimerLeavesNoTimerAndCanBeRetried) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  setFrame(view);
  plugin::StopTimerFunction stop;
  // Runs inside the editor's Attach, where timers are already allowed.
  probe().duringAttach = [&](const plugin::EditorContext& context) {
    auto started = context.StartTimer(16ms, [] {});
    EXPECT_FALSE(started.err);
    stop = started.value;
  };
  probe().attachError = Error::New("window refused");
  EXPECT_EQ(attach(view), vst3::kResultFalse);
  EXPECT_EQ(frame_.registerCalls, 1);
  EXPECT_TRUE(frame_.timers().empty());
  // The reference taken on the host's run loop has been returned as well.
  EXPECT_EQ(frame_.loopReferences(), 0);
  stop();  // already stopped: nothing
  EXPECT_EQ(count("unregisterTimer"), 1);

  probe().attachError = Error();
  EXPECT_EQ(attach(view), vst3::kResultOk);
  // The hook is still set, so the second attach started a timer of its own.
  EXPECT_EQ(frame_.timers().size(), 1u);
  EXPECT_EQ(view->vtbl->removed(view), vst3::kResultOk);
  EXPECT_TRUE(frame_.timers().empty());
  EXPECT_TRUE(Is(context().StartTimer(16ms, [] {}).err, ErrNotImplemented));
  release(view);
}

// A request keeps the origin the host last set and changes the size alone. The stored rectangle
// waits for the host's onSize.
TEST_F(ViewTimersTest, ResizeRequestsGoToTheFrameFromTheAgreedOrigin) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  Error noFrame = context().RequestResize({100, 100});
  EXPECT_EQ(noFrame.Text(), "host resizeView returned 1");

  setFrame(view);
  vst3::ViewRect placed{30, 40, 430, 340};
  ASSERT_EQ(view->vtbl->onSize(view, &placed), vst3::kResultOk);
  EXPECT_FALSE(context().RequestResize({200, 100}));
  ASSERT_EQ(frame_.resizeRequests.size(), 1u);
  vst3::ViewRect asked = frame_.resizeRequests[0];
  // Origin 30,40 plus 200x100 gives right 230 and bottom 140.
  EXPECT_EQ(asked.left, 30);
  EXPECT_EQ(asked.top, 40);
  EXPECT_EQ(asked.right, 230);
  EXPECT_EQ(asked.bottom, 140);
  vst3::ViewRect stored{};
  view->vtbl->getSize(view, &stored);
  EXPECT_EQ(stored.right, 430);  // unchanged until the host answers with onSize

  frame_.resizeAnswer = vst3::kInvalidArgument;
  // The error text carries the host's raw result, so kInvalidArgument appears as 2.
  EXPECT_EQ(context().RequestResize({200, 100}).Text(), "host resizeView returned 2");
  // The last size is positive, but left 30 plus the largest 32-bit value would overflow the right
  // edge.
  for (EditorSize bad : {EditorSize{0, 10}, EditorSize{10, -1},
                         EditorSize{std::numeric_limits<int32_t>::max(), 10}}) {
    EXPECT_TRUE(Is(context().RequestResize(bad), ErrInvalidArgument));
  }
  // The two valid requests; none of the bad sizes got as far as the frame.
  EXPECT_EQ(frame_.resizeRequests.size(), 2u);

  // A copy may outlive its view, and must then answer with errors instead of reaching for the
  // destroyed view.
  plugin::EditorContext kept = context();
  release(view);
  EXPECT_TRUE(Is(kept.RequestResize({10, 10}), ErrNotImplemented));
  EXPECT_TRUE(Is(kept.StartTimer(16ms, [] {}).err, ErrNotImplemented));
}

// The host gives up the view while the editor's tick is still on the stack. The editor must
// survive until the tick returns and be removed and destroyed right after it.
TEST_F(ViewTimersTest, AHostReleasingTheViewInsideResizeViewDuringATickKeepsTheEditorAlive) {
  ASSERT_NE(attachedView(), nullptr);
  frame_.duringResize = [&](vst3::IPlugView* asked, vst3::ViewRect*) {
    asked->vtbl->setFrame(asked, nullptr);
    release(asked);
  };
  // Starts as true, so the test also fails if the tick never runs.
  bool destroyedInTick = true;
  Error resized;
  ASSERT_FALSE(context()
                   .StartTimer(16ms,
                               [&] {
                                 resized = context().RequestResize({800, 600});
                                 destroyedInTick = probe().destroyed;
                               })
                   .err);
  // A second timer that is not running its tick; it must be gone as well at the end.
  ASSERT_FALSE(context().StartTimer(32ms, [] {}).err);
  frame_.fire(0);
  // The host accepted the request, so it counts as a success although the view was released inside
  // it.
  EXPECT_FALSE(resized);
  EXPECT_FALSE(destroyedInTick);
  EXPECT_TRUE(probe().destroyed);
  EXPECT_EQ(probe().calls.back(), "Remove");
  EXPECT_TRUE(frame_.timers().empty());
}

// The same release, this time during Attach. The editor finishes attaching, is then removed and
// destroyed, and the host gets kResultFalse because no view is left.
TEST_F(ViewTimersTest, AHostReleasingTheViewWhileTheEditorAttachesClosesTheEditorAgain) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  setFrame(view);
  frame_.duringResize = [&](vst3::IPlugView* asked, vst3::ViewRect*) { release(asked); };
  probe().duringAttach = [&](const plugin::EditorContext& context) {
    EXPECT_FALSE(context.StartTimer(16ms, [] {}).err);
    EXPECT_FALSE(context.RequestResize({500, 500}));
    EXPECT_FALSE(probe().destroyed);  // the editor is still running its Attach
  };
  EXPECT_EQ(attach(view), vst3::kResultFalse);
  EXPECT_TRUE(probe().destroyed);
  EXPECT_EQ(probe().calls.back(), "Remove");
  EXPECT_TRUE(frame_.timers().empty());
  // The timer went before the view let go of its frame.
  auto unregistered = std::find(frame_.events.begin(), frame_.events.end(), "unregisterTimer");
  // Searches backwards, since the frame may be released several times and the last release is the
  // one that counts.
  auto lastFrameRelease = std::find(frame_.events.rbegin(), frame_.events.rend(), "frame.release");
  ASSERT_NE(unregistered, frame_.events.end());
  // Turns the reverse position into a forward index: with 5 events and a match at index 3, rend
  // minus the iterator is 4, less 1 is 3.
  EXPECT_LT(unregistered - frame_.events.begin(), frame_.events.rend() - lastFrameRelease - 1);
}

// Tries no handler, a handler without the second interface and one that offers it; the mark gets
// through with the last alone.
TEST_F(ViewTimersTest, MarkDirtyNeedsAHostHandlerWithTheSecondInterface) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Is(context().MarkDirty(), ErrNotImplemented));
  corvan::testing::FakeComponentHandler plain;
  corvan::testing::FakeComponentHandler second(
      corvan::testing::FakeComponentHandler::Second::Offered);
  controller_->vtbl->setComponentHandler(controller_, plain.handler());
  EXPECT_TRUE(Is(context().MarkDirty(), ErrNotImplemented));
  controller_->vtbl->setComponentHandler(controller_, second.handler());
  EXPECT_FALSE(context().MarkDirty());
  ASSERT_FALSE(second.calls().empty());
  EXPECT_EQ(second.calls().back().method, "setDirty");
  // The fake handlers are locals and end with this test, while the controller lives on in the
  // fixture, so it must let go of them first.
  controller_->vtbl->setComponentHandler(controller_, nullptr);
  release(view);
}

TEST_F(ViewTimersTest, TheContextsParametersAreTheInstancesAndEditsReachTheHost) {
  // Set before createEditorView, so the new instance is built with this registry.
  plugin_->parameters = param::NewRegistry();
  ASSERT_FALSE(plugin_->parameters->Add({param::New(7, "Mix").Range(0, 100).Default(50).Build()}));
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  corvan::testing::FakeComponentHandler host;
  controller_->vtbl->setComponentHandler(controller_, host.handler());
  const plugin::EditorParameterAccess& parameters = context().Parameters();

  // The default of 50 in a range of 0 to 100 is 0.5; the flag tells a known id from an unknown
  // one.
  EXPECT_EQ(parameters.Normalized(7), (std::pair<double, bool>{0.5, true}));
  EXPECT_EQ(parameters.Normalized(8), (std::pair<double, bool>{0.0, false}));
  EXPECT_FALSE(parameters.BeginEdit(7));
  // Out of range on purpose: 1.7 is clamped to 1.0, both in the controller and in the value the
  // host receives.
  EXPECT_FALSE(parameters.PerformEdit(7, 1.7));
  EXPECT_FALSE(parameters.EndEdit(7));
  EXPECT_EQ(controller_->vtbl->getParamNormalized(controller_, 7), 1.0);
  EXPECT_TRUE(Is(parameters.BeginEdit(8), ErrInvalidArgument));
  std::vector<corvan::testing::FakeComponentHandler::Call> calls = host.calls();
  // The refused edit of parameter 8 did not reach the host.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method, "beginEdit");
  EXPECT_EQ(calls[1].method, "performEdit");
  EXPECT_EQ(calls[1].value, 1.0);
  EXPECT_EQ(calls[2].method, "endEdit");
  controller_->vtbl->setComponentHandler(controller_, nullptr);
  release(view);
}

// A default-made context can be called without a check first: each service answers with an error,
// and reading a parameter gives 0.0 marked as unknown.
TEST(EditorContextTest, AContextWithoutAViewOffersNothing) {
  plugin::EditorContext none;
  EXPECT_TRUE(Is(none.RequestResize({10, 10}), ErrNotImplemented));
  EXPECT_TRUE(Is(none.StartTimer(16ms, [] {}).err, ErrNotImplemented));
  EXPECT_TRUE(Is(none.MarkDirty(), ErrNotImplemented));
  EXPECT_EQ(none.Parameters().Normalized(1), (std::pair<double, bool>{0.0, false}));
  EXPECT_TRUE(Is(none.Parameters().PerformEdit(1, 0.5), ErrInvalidArgument));
}

}  // namespace
}  // namespace corvan::bridge
