// The plug view's tables and its run-loop timers, reached as a host reaches them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "support/view/view_fixture.h"
#include "tables/host_api.h"

namespace corvan::tables {
namespace {

using corvan::testing::EditorKind;
using corvan::testing::FakePlugFrame;
using namespace std::chrono_literals;

// Drives an editor view the way a host does, together with the timers and descriptor watches it
// places on the host's run loop. Tests usually create an instance of some EditorKind, get a view
// with one reference, give it the fake frame and release it at the end. The fake frame counts
// references and logs events, while probe() shows what reached the editor underneath. Much of the
// checking is about lifetime: the view holds its owner and its frame, and timers and watches hold
// the run loop, so counts and the order of release both matter.
class PlugViewTest : public corvan::testing::ViewTest {};

TEST_F(PlugViewTest, OnlyTheEditorNameOfAnInstanceWithAnEditorMakesAView) {
  createInstance(EditorKind::Plain);
  EXPECT_EQ(createView(nullptr), nullptr);
  EXPECT_EQ(createView("other"), nullptr);
  // A name that merely starts with "editor" is refused too, so comparing only a prefix would not
  // be enough.
  EXPECT_EQ(createView("editor2"), nullptr);
  // The refused names left the owner's count alone; only a view that was really made adds one.
  EXPECT_EQ(ownerCount(), ownerStart_);

  vst3::IPlugView* view = createView("editor");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(viewCount(view), 1u);
  EXPECT_EQ(ownerCount(), ownerStart_ + 1);  // the view holds its owner
  EXPECT_EQ(release(view), 0u);
  EXPECT_TRUE(probe().destroyed);
}

TEST_F(PlugViewTest, DecliningProcessorGivesNoViewAndTakesNoOwnerReference) {
  createInstance(EditorKind::Declined);
  EXPECT_EQ(createView(), nullptr);
  // The creation step was reached although no view came out, so the null is the processor's answer
  // and not an early rejection of the name.
  EXPECT_TRUE(probe().created);
}

TEST_F(PlugViewTest, QueryInterfaceChecksArgumentsAndAnswersScaleOnlyForScalableEditors) {
  struct Case {
    EditorKind kind;
    bool scalable;
  };
  // Each pass builds a new instance. Only the last two kinds are expected to offer the content
  // scale interface.
  for (Case c : {Case{EditorKind::Plain, false}, Case{EditorKind::Resizable, false},
                 Case{EditorKind::Input, false}, Case{EditorKind::Scalable, true},
                 Case{EditorKind::Everything, true}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    createInstance(c.kind);
    vst3::IPlugView* view = createView();
    ASSERT_NE(view, nullptr);
    auto query = view->vtbl->unknown.queryInterface;

    EXPECT_EQ(query(view, iid(vst3::kIPlugViewIid), nullptr), vst3::kInvalidArgument);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(query(view, nullptr, &object), vst3::kInvalidArgument);
    EXPECT_EQ(object, nullptr);
    object = reinterpret_cast<void*>(1);
    // The frame interface belongs to the host's side, so the view does not offer it. The failed
    // query must clear the pointer and leave the count at 1.
    EXPECT_EQ(query(view, iid(vst3::kIPlugFrameIid), &object), vst3::kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(viewCount(view), 1u);

    for (const vst3::Uid* same : {&vst3::kFUnknownIid, &vst3::kIPlugViewIid}) {
      ASSERT_EQ(query(view, iid(*same), &object), vst3::kResultOk);
      // Both ids must give the same pointer, since COM-style identity depends on it, and each
      // success adds one reference that is released at once.
      EXPECT_EQ(object, view);
      EXPECT_EQ(viewCount(view), 2u);
      release(view);
    }

    vst3::tresult scaleAnswer = query(view, iid(vst3::kIPlugViewContentScaleSupportIid), &object);
    if (!c.scalable) {
      EXPECT_EQ(scaleAnswer, vst3::kNoInterface);
      EXPECT_EQ(object, nullptr);
    } else {
      ASSERT_EQ(scaleAnswer, vst3::kResultOk);
      // The scale interface is a member of the same record with its own table, so its address
      // differs from the view's. The cast relies on the view lying at the start of PlugView.
      auto* record = reinterpret_cast<PlugView*>(view);
      EXPECT_EQ(object, &record->scale);
      auto* scale = static_cast<vst3::FUnknown*>(object);
      void* back = nullptr;
      ASSERT_EQ(scale->vtbl->queryInterface(scale, iid(vst3::kIPlugViewIid), &back),
                vst3::kResultOk);
      EXPECT_EQ(back, view);
      EXPECT_EQ(viewCount(view), 3u);  // one count for both interfaces
      // The count is 3: one from creation, one from the scale query and one from the query back.
      // This release makes it 2, and the one through the scale interface makes it 1.
      release(view);
      EXPECT_EQ(scale->vtbl->release(scale), 1u);
      // The scale interface's last release destroys the view like the view's own.
      EXPECT_EQ(scale->vtbl->addRef(scale), 2u);
      // The order is the point here: the view's own reference goes first, leaving 1, so the final
      // release has to come through the scale interface.
      release(view);
      EXPECT_EQ(scale->vtbl->release(scale), 0u);
      EXPECT_TRUE(probe().destroyed);
      // The view is already destroyed, and null makes the shared release below skip it.
      view = nullptr;
    }
    if (view != nullptr) {
      EXPECT_EQ(release(view), 0u);
    }
    EXPECT_EQ(ownerCount(), ownerStart_);
    // This instance has to go before the next pass stores new pointers in the same members.
    // Clearing component_ marks that nothing is left to release.
    controller_->vtbl->base.unknown.release(controller_);
    component_->vtbl->base.unknown.release(component_);
    component_ = nullptr;
  }
}

TEST_F(PlugViewTest, SetFrameHoldsOneReferenceAndReleasesItOnReplaceClearAndDestruction) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  FakePlugFrame other;
  auto setFrame = view->vtbl->setFrame;

  EXPECT_EQ(setFrame(view, frame_.frame()), vst3::kResultOk);
  EXPECT_EQ(setFrame(view, frame_.frame()), vst3::kResultOk);
  // Setting the same frame twice must not add up: the second call takes one reference and gives
  // one back.
  EXPECT_EQ(frame_.frameReferences(), 1);
  EXPECT_EQ(setFrame(view, other.frame()), vst3::kResultOk);
  EXPECT_EQ(frame_.frameReferences(), 0);
  EXPECT_EQ(other.frameReferences(), 1);
  EXPECT_EQ(setFrame(view, nullptr), vst3::kResultOk);
  EXPECT_EQ(other.frameReferences(), 0);
  // Clearing when no frame is set is allowed and still succeeds.
  EXPECT_EQ(setFrame(view, nullptr), vst3::kResultOk);

  EXPECT_EQ(setFrame(view, frame_.frame()), vst3::kResultOk);
  release(view);
  EXPECT_EQ(frame_.frameReferences(), 0);
}

TEST_F(PlugViewTest, ResizeRequestWithoutAFrameCallsNothing) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  vst3::ViewRect rect{0, 0, 10, 10};
  EXPECT_EQ(requestPlugViewResize(view, &rect), vst3::kResultFalse);
  EXPECT_TRUE(frame_.events.empty());
  release(view);
}

TEST_F(PlugViewTest, ResizeRequestReturnsTheHostsAnswerAndKeepsCountsBalanced) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  setFrame(view);
  // The extra references exist only while the host is inside resizeView, so the callback has to
  // record the counts at that moment.
  uint32_t viewDuring = 0;
  int32_t frameDuring = 0;
  frame_.duringResize = [&](vst3::IPlugView* asked, vst3::ViewRect*) {
    EXPECT_EQ(asked, view);
    viewDuring = viewCount(view);
    frameDuring = frame_.frameReferences();
  };
  // This is neither success nor the answer given without a frame, so seeing it returned shows that
  // it came from the host.
  frame_.resizeAnswer = vst3::kInvalidArgument;
  vst3::ViewRect rect{5, 6, 105, 206};
  EXPECT_EQ(requestPlugViewResize(view, &rect), vst3::kInvalidArgument);
  ASSERT_EQ(frame_.resizeRequests.size(), 1u);
  EXPECT_EQ(frame_.resizeRequests[0].right, 105);
  EXPECT_EQ(frame_.resizeRequests[0].bottom, 206);
  // The request adds a reference of its own to both the view and the frame, so each goes from 1 to
  // 2 during the call and back to 1 after it.
  EXPECT_EQ(viewDuring, 2u);
  EXPECT_EQ(frameDuring, 2);
  EXPECT_EQ(viewCount(view), 1u);
  EXPECT_EQ(frame_.frameReferences(), 1);
  release(view);
}

TEST_F(PlugViewTest, HostReleasingTheViewInsideResizeViewDestroysItOnlyAfterTheCall) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  setFrame(view);
  // Starting as true makes the check below fail if the callback never runs.
  bool destroyedDuring = true;
  frame_.duringResize = [&](vst3::IPlugView* asked, vst3::ViewRect*) {
    // One reference remains after the host's release: the one the resize request holds until the
    // call returns.
    EXPECT_EQ(release(asked), 1u);
    // The view drops its hold on the frame while a frame method is still running, so the request
    // needs its own frame reference as well.
    view->vtbl->setFrame(view, nullptr);  // the host also drops its frame
    destroyedDuring = probe().destroyed;
  };
  vst3::ViewRect rect{0, 0, 50, 50};
  EXPECT_EQ(requestPlugViewResize(view, &rect), vst3::kResultOk);
  EXPECT_FALSE(destroyedDuring);
  // Returning from the request gave up the last reference. The view pointer is dead from here on,
  // so there is no release at the end.
  EXPECT_TRUE(probe().destroyed);
}

TEST_F(PlugViewTest, TimersNeedAFrameWithARunLoopThatAcceptsThem) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(startPlugViewTimer(view, 77, 16), nullptr);  // no frame

  FakePlugFrame noLoop(FakePlugFrame::RunLoop::Absent);
  view->vtbl->setFrame(view, noLoop.frame());
  EXPECT_EQ(startPlugViewTimer(view, 77, 16), nullptr);
  // Without a run loop there is nothing to register with, and the failed lookup must leave no
  // reference behind.
  EXPECT_EQ(noLoop.loopReferences(), 0);

  setFrame(view);
  frame_.refuseTimers = true;
  EXPECT_EQ(startPlugViewTimer(view, 77, 16), nullptr);
  // A count of 1 shows that the loop was really asked this time, while the two earlier attempts
  // failed before reaching this frame.
  EXPECT_EQ(frame_.registerCalls, 1);
  EXPECT_EQ(frame_.loopReferences(), 0);  // the refused timer gave its run loop back

  frame_.refuseTimers = false;
  void* timer = startPlugViewTimer(view, 77, 16);
  ASSERT_NE(timer, nullptr);
  ASSERT_EQ(frame_.timers().size(), 1u);
  EXPECT_EQ(frame_.timers()[0].milliseconds, 16u);
  EXPECT_EQ(frame_.loopReferences(), 1);
  auto* record = static_cast<PlugViewTimer*>(timer);
  EXPECT_EQ(record->id, 77u);
  EXPECT_EQ(record->references.load(), 2u);  // the caller's and the run loop's

  // Stopping removes the timer from the loop and gives back the loop reference. The record must
  // not be used after this.
  stopPlugViewTimer(timer);
  EXPECT_TRUE(frame_.timers().empty());
  EXPECT_EQ(frame_.loopReferences(), 0);
  release(view);
}

TEST_F(PlugViewTest, TimerQueryInterfaceAnswersFUnknownAndTimerHandlerOnly) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  setFrame(view);
  // The returned pointer can be used as the handler directly, which needs the handler interface to
  // lie at the start of the timer record.
  auto* handler = static_cast<vst3::ITimerHandler*>(startPlugViewTimer(view, 5, 1));
  ASSERT_NE(handler, nullptr);
  auto query = handler->vtbl->unknown.queryInterface;
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(query(handler, iid(vst3::kITimerHandlerIid), nullptr), vst3::kInvalidArgument);
  EXPECT_EQ(query(handler, nullptr, &object), vst3::kInvalidArgument);
  EXPECT_EQ(query(handler, iid(vst3::kIPlugViewIid), &object), vst3::kNoInterface);
  EXPECT_EQ(object, nullptr);
  for (const vst3::Uid* same : {&vst3::kFUnknownIid, &vst3::kITimerHandlerIid}) {
    ASSERT_EQ(query(handler, iid(*same), &object), vst3::kResultOk);
    EXPECT_EQ(object, handler);
    // Two references stand throughout, the caller's and the run loop's. The query makes three, and
    // this release returns to two.
    EXPECT_EQ(handler->vtbl->unknown.release(handler), 2u);
  }
  stopPlugViewTimer(handler);
  release(view);
}

TEST_F(PlugViewTest, DescriptorWatchesAreEventHandlersOnTheFramesRunLoop) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(startPlugViewEventHandler(view, 9, 4), nullptr);  // no frame
  setFrame(view);
  // The fake loop refuses descriptor watches until told otherwise. A refusal gives null and, as
  // the next line checks, returns the run loop reference.
  EXPECT_EQ(startPlugViewEventHandler(view, 9, 4), nullptr) << "a loop that refuses watches";
  EXPECT_EQ(frame_.loopReferences(), 0);

  frame_.descriptors = FakePlugFrame::Descriptors::Serviced;
  void* watch = startPlugViewEventHandler(view, 9, 4);
  ASSERT_NE(watch, nullptr);
  ASSERT_EQ(frame_.watches().size(), 1u);
  EXPECT_EQ(frame_.watches()[0].fd, 4);
  // A watch must be registered as an event handler only; on the timer list it would be called by
  // time and not by descriptor activity.
  EXPECT_TRUE(frame_.timers().empty());
  vst3::IEventHandler* handler = frame_.watches()[0].handler;
  EXPECT_EQ(static_cast<void*>(handler), watch);
  void* object = nullptr;
  auto query = handler->vtbl->unknown.queryInterface;
  // Watches and timers are stopped by the same function but offer different interfaces, so a watch
  // must not claim to be a timer handler.
  EXPECT_EQ(query(handler, iid(vst3::kITimerHandlerIid), &object), vst3::kNoInterface);
  ASSERT_EQ(query(handler, iid(vst3::kIEventHandlerIid), &object), vst3::kResultOk);
  EXPECT_EQ(object, watch);
  handler->vtbl->unknown.release(handler);

  stopPlugViewTimer(watch);
  EXPECT_TRUE(frame_.watches().empty());
  // The loop has to be the last thing let go, because removing the watch still needs it.
  EXPECT_EQ(frame_.events.back(), "loop.release");
  EXPECT_EQ(frame_.loopReferences(), 0);
  release(view);
}

TEST_F(PlugViewTest, ReleasingTheViewStopsItsTimersBeforeTheFrameGoes) {
  vst3::IPlugView* view = createEditorView(EditorKind::Plain);
  ASSERT_NE(view, nullptr);
  setFrame(view);
  ASSERT_EQ(attach(view), vst3::kResultOk);
  int ticks = 0;
  // The editor starts these timers through its context, and the test keeps no handle to them, so
  // stopping them is left to the view.
  ASSERT_FALSE(context().StartTimer(16ms, [&] { ++ticks; }).err);
  ASSERT_FALSE(context().StartTimer(100ms, [&] { ++ticks; }).err);
  frame_.fireAll();
  // Two timers fired once each, which proves both were live before the release.
  EXPECT_EQ(ticks, 2);
  // Cleared so that the positions compared below count only what the release itself causes.
  frame_.events.clear();

  // The view is still attached here: the host releases it without calling removed first.
  EXPECT_EQ(release(view), 0u);
  EXPECT_TRUE(frame_.timers().empty());
  auto lastUnregister = std::find(frame_.events.rbegin(), frame_.events.rend(), "unregisterTimer");
  auto frameRelease = std::find(frame_.events.begin(), frame_.events.end(), "frame.release");
  ASSERT_NE(lastUnregister, frame_.events.rend());
  ASSERT_NE(frameRelease, frame_.events.end());
  // The reverse iterator is turned into a forward index. With four events and the last
  // unregisterTimer at index 1, rend minus the iterator is 2, less one gives 1, and a
  // frame.release at index 3 comes later as needed.
  EXPECT_LT(frame_.events.rend() - lastUnregister - 1, frameRelease - frame_.events.begin());
  // Releasing an attached view still detaches the editor, and that is the last call the editor
  // sees.
  EXPECT_EQ(probe().calls.back(), "Remove");
}

TEST_F(PlugViewTest, KeyAndFocusArgumentsReachTheEditorUnchanged) {
  vst3::IPlugView* view = createEditorView(EditorKind::Input);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(attach(view), vst3::kResultOk);

  // The code is negative and the character lies outside ASCII, so a lost sign or a cut to seven
  // bits would show up.
  EXPECT_EQ(view->vtbl->onKeyDown(view, u'\u00e9', -3, 0x0C), vst3::kResultOk);
  EXPECT_EQ(probe().key.Character, 0x00E9);
  EXPECT_EQ(probe().key.Code, -3);
  EXPECT_EQ(probe().key.Modifiers, 0x0C);
  EXPECT_TRUE(probe().keyDown);
  // The largest 16-bit value must arrive as 0xFFFF; widened as a signed number it would become -1.
  EXPECT_EQ(view->vtbl->onKeyUp(view, char16_t{0xFFFF}, 7, vst3::kShiftKey), vst3::kResultOk);
  EXPECT_EQ(probe().key.Character, 0xFFFF);
  EXPECT_FALSE(probe().keyDown);

  // Only the top bit is set. A nonzero byte has to count as focused, so comparing with 1 would
  // give the wrong answer.
  EXPECT_EQ(view->vtbl->onFocus(view, 0x80), vst3::kResultOk);
  EXPECT_TRUE(probe().focused);
  EXPECT_EQ(view->vtbl->onFocus(view, 0), vst3::kResultOk);
  EXPECT_FALSE(probe().focused);
  // Sign and fraction both have to survive, and -2.5 is exact in a float, so plain equality is
  // enough.
  EXPECT_EQ(view->vtbl->onWheel(view, -2.5f), vst3::kResultOk);
  EXPECT_EQ(probe().wheel, -2.5f);
  // Here the host follows the regular order, detaching the view before it gives up its reference.
  EXPECT_EQ(view->vtbl->removed(view), vst3::kResultOk);
  release(view);
}

}  // namespace
}  // namespace corvan::tables
