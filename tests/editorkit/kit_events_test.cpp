// The kit's input: window events in logical units, host focus, keys and wheel, the tick's
// batches, and contents or windows that end the editor from inside a callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit_fixture.h"

namespace corvan::editorkit {
namespace {

using Calls = std::vector<std::string>;
using plugin::EditorSize;

// Follows input on its way to the content. Events injected into the window wait in its queue until
// `tick()` pumps them, then the content's own tick runs and a repaint follows if one was asked
// for; host wheel, focus and key calls reach the content directly. The later tests remove,
// reattach or kill the editor in the middle of that path and check through `log`, `Pumped` and
// `Presents` that the rest of the tick does not run.
TEST_F(DirectKitTest, WindowPixelsReachTheContentInLogicalUnits) {
  struct Case {
    EditorSize window;
    double x, y;
    double logicalX, logicalY;
  };
  // Accepts any proposed size, so that the window can have proportions other than the editor's
  // 320x196.
  options.Constrain = [](EditorSize proposed) { return proposed; };
  // Each axis has its own scale. In the last case they are 160 / 320 = 0.5 and 392 / 196 = 2, so
  // (100, 50) becomes (200, 25).
  for (const Case& c : {Case{{640, 392}, 100, 50, 50, 25}, Case{{320, 196}, 100, 50, 100, 50},
                        Case{{160, 392}, 100, 50, 200, 25}}) {
    make();
    ASSERT_FALSE(editor->Resize(c.window));
    ASSERT_FALSE(attach());
    window().Inject(eventOf(native::EventPointerDown, c.x, c.y));
    tick();
    ASSERT_EQ(content->events.size(), 1u);
    EXPECT_EQ(content->events[0].X, c.logicalX);
    EXPECT_EQ(content->events[0].Y, c.logicalY);
    editor->Remove();
    content->events.clear();
  }
}

// A host wheel call brings no position, so the last pointer event supplies one. At scale 2 the
// move to (300, 100) is remembered as (150, 50), and the key event's (7, 7) must not replace it.
TEST_F(DirectKitTest, AHostWheelIsAimedAtTheLastPointerPosition) {
  options.Scalable = true;
  make();
  ASSERT_FALSE(scale(2));
  duringResize = [this] { ASSERT_FALSE(editor->Resize(resizeRequests.back())); };
  ASSERT_FALSE(attach());
  content->used = false;
  EXPECT_FALSE(input().OnWheel(1.5f)) << "the content's answer";
  window().Inject(eventOf(native::EventPointerMove, 300, 100));
  window().Inject(eventOf(native::EventKeyDown, 7, 7));  // not a pointer event: no position
  tick();
  content->used = true;
  EXPECT_TRUE(input().OnWheel(-1));
  ASSERT_EQ(content->events.size(), 4u);
  const native::Event& first = content->events[0];
  EXPECT_EQ(first.Kind, native::EventWheel);
  EXPECT_EQ(first.X, 0) << "before any pointer event the wheel aims at (0, 0)";
  EXPECT_EQ(first.Y, 0);
  EXPECT_EQ(first.WheelY, 1.5);
  const native::Event& last = content->events[3];
  EXPECT_EQ(last.X, 150);
  EXPECT_EQ(last.Y, 50);
  EXPECT_EQ(last.WheelY, -1);
  editor->Remove();
}

// The edit has to end first, so that the content does not react to the loss while a parameter is
// still being edited. Losing host focus reaches the content as the same event kind as losing
// window focus.
TEST_F(DirectKitTest, LosingFocusOrCaptureEndsTheEditBeforeTheContentHears) {
  struct Case {
    const char* name;
    std::function<void(DirectKitTest&)> lose;
    std::string heard;
  };
  for (const Case& c : {
           Case{"window focus",
                [](DirectKitTest& t) {
                  t.window().Inject(eventOf(native::EventFocusOut));
                  t.tick();
                },
                "Event 11"},
           Case{"capture",
                [](DirectKitTest& t) {
                  t.window().Inject(eventOf(native::EventCaptureLost));
                  t.tick();
                },
                "Event 12"},
           Case{"host focus", [](DirectKitTest& t) { t.input().OnFocus(false); }, "Event 11"},
       }) {
    SCOPED_TRACE(c.name);
    make();
    content->onAttached = [this](Kit& kit) { kit.Track(&drag); };
    ASSERT_FALSE(attach());
    ASSERT_FALSE(drag.Begin(3, 0, 0));
    // Takes the capture here, so that its release can be seen below.
    ASSERT_TRUE(window().capture());
    log.clear();
    c.lose(*this);
    EXPECT_EQ(log, (Calls{"EndEdit 3", c.heard}));
    EXPECT_FALSE(window().Captured) << "the capture of the ended drag is released";
    editor->Remove();
  }
}

// Before attaching, keys and wheel are answered with false and focus is dropped silently.
// Afterwards the content's own answer is what the host gets back.
TEST_F(DirectKitTest, HostFocusAndKeysNeedAWindow) {
  make();
  input().OnFocus(true);
  EXPECT_FALSE(input().OnKey({u'a', 0, 0}, true));
  EXPECT_FALSE(input().OnWheel(1));
  EXPECT_TRUE(log.empty());
  ASSERT_FALSE(attach());
  log.clear();
  input().OnFocus(true);
  content->hostKeyAnswer = false;
  EXPECT_FALSE(input().OnKey({u'a', 0, 0}, true));
  content->hostKeyAnswer = true;
  EXPECT_TRUE(input().OnKey({0, 11, 1}, false));
  EXPECT_EQ(log, (Calls{"Event 10", "HostKey down", "HostKey up"}));
  ASSERT_EQ(content->hostKeys.size(), 2u);
  EXPECT_EQ(content->hostKeys[1].Code, 11);
  EXPECT_EQ(content->hostKeys[1].Modifiers, 1);
  editor->Remove();
}

TEST_F(DirectKitTest, AFloodOfEventsIsDrainedAtMost256PerTick) {
  make();
  ASSERT_FALSE(attach());
  for (int i = 0; i < 10000; ++i) window().Inject(eventOf(native::EventPointerMove, i % 320, 0));
  tick();
  EXPECT_EQ(content->events.size(), 256u);
  EXPECT_EQ(window().Queued(), 10000u - 256u);
  while (window().Queued() > 0) tick();
  EXPECT_EQ(content->events.size(), 10000u);
  // 10000 events are 39 full batches, 39 * 256 = 9984, and a last one of 16, so 40 ticks. The
  // content's tick runs in each of them, even with events still queued.
  ASSERT_EQ(window().Pumped.size(), 40u);
  EXPECT_EQ(window().Pumped.front(), 256);
  EXPECT_EQ(window().Pumped.back(), 10000 % 256);
  EXPECT_EQ(content->ticks, 40);
  editor->Remove();
}

TEST_F(DirectKitTest, TicksRepaintOnlyWhenSomethingAskedForIt) {
  make();
  ASSERT_FALSE(attach());
  tick();
  EXPECT_EQ(content->paints.size(), 1u) << "nothing changed since the first paint";
  // An Invalidate from the content's tick is painted within that same tick, not in the next one.
  content->onTick = [](Kit& kit) { kit.Invalidate(); };
  tick();
  EXPECT_EQ(content->paints.size(), 2u);
  EXPECT_EQ(window().Presents, 2);
  editor->Remove();
}

// A content may remove the editor from any of its callbacks; nothing runs on afterwards.
TEST_F(DirectKitTest, AContentThatRemovesTheEditorFromInsideACallback) {
  struct Case {
    const char* name;
    std::function<void(DirectKitTest&)> arrange;
    Calls heard;
  };
  // Invalidates before removing, so a repaint is pending: a tick that carried on would show up as
  // a paint or a present.
  auto removeOnEvent = [](DirectKitTest& t) {
    t.content->onEvent = [&t](Kit& kit, const native::Event&) {
      kit.Invalidate();
      t.editor->Remove();
    };
  };
  auto removeOnTick = [](DirectKitTest& t) {
    t.content->onTick = [&t](Kit& kit) {
      kit.Invalidate();
      t.editor->Remove();
    };
  };
  auto removeOnPaint = [](DirectKitTest& t) {
    // A tick paints only on request, so the event asks for the paint that then removes the editor.
    t.content->onEvent = [](Kit& kit, const native::Event&) { kit.Invalidate(); };
    t.content->onPaint = [&t](Frame&) { t.editor->Remove(); };
  };
  for (const Case& c : {
           Case{"Event", removeOnEvent, {"Event 4", "StopTimer", "Detached"}},
           Case{"Tick", removeOnTick, {"Event 4", "Event 4", "StopTimer", "Detached"}},
           Case{"Paint", removeOnPaint, {"Event 4", "Paint", "StopTimer", "Detached"}},
       }) {
    SCOPED_TRACE(c.name);
    make();
    ASSERT_FALSE(attach());
    c.arrange(*this);
    log.clear();
    window().Inject(eventOf(native::EventPointerMove));
    window().Inject(eventOf(native::EventPointerMove));
    const int presents = window().Presents;
    tick();
    // Only here does the removal come with an event still unread; in the Tick case both have been
    // delivered by then.
    if (std::string(c.name) == "Event") {
      EXPECT_EQ(window().Queued(), 0u) << "the closed window's events are dropped";
    }
    EXPECT_EQ(log, c.heard);
    EXPECT_EQ(window().Presents, presents) << "nothing is presented after the removal";
    EXPECT_TRUE(window().Closed());
    EXPECT_EQ(editor->InitialSize(), (EditorSize{320, 196}));
    // The callbacks would otherwise act during the next case's attachment.
    content->onEvent = nullptr;
    content->onTick = nullptr;
    content->onPaint = nullptr;
  }
}

TEST_F(DirectKitTest, AContentMayAttachTheEditorAgainFromInsideAnEvent) {
  make();
  ASSERT_FALSE(attach());
  content->onEvent = [this](Kit&, const native::Event&) {
    content->onEvent = nullptr;
    editor->Remove();
    ASSERT_FALSE(attach());
  };
  window().Inject(eventOf(native::EventPointerMove));
  window().Inject(eventOf(native::EventPointerMove));
  // Keeps hold of the old window, because `window()` means the new one once the event has
  // reattached the editor.
  MemoryWindow& first = window();
  tick();
  ASSERT_EQ(memory->Opened.size(), 2u);
  EXPECT_TRUE(first.Closed());
  EXPECT_EQ(content->events.size(), 1u) << "the old window's second event is not delivered";
  EXPECT_EQ(content->ticks, 0) << "the tick of the old attachment stops";
  window().Inject(eventOf(native::EventPointerMove));
  tick();
  EXPECT_EQ(content->events.size(), 2u) << "the new window is pumped";
  editor->Remove();
}

// The tick function belongs to one attachment. The old one is copied before Remove and called
// while a new window has an event waiting; that event must stay queued until the new timer's tick.
TEST_F(DirectKitTest, ATickOfAStoppedTimerReachesNothing) {
  make();
  ASSERT_FALSE(attach());
  const std::function<void()> stale = tickFunction;
  editor->Remove();
  ASSERT_FALSE(attach());
  window().Inject(eventOf(native::EventPointerMove));
  stale();  // a host that still delivers the old timer once
  EXPECT_TRUE(window().Pumped.empty());
  tick();
  EXPECT_EQ(window().Pumped, std::vector<int>{1});
  editor->Remove();
}

// The tick finds the window dead, reports that to the content as its last event and then detaches
// by itself. The move injected after the kill is not delivered.
TEST_F(DirectKitTest, AWindowDestroyedUnderTheEditorRemovesIt) {
  make();
  ASSERT_FALSE(attach());
  log.clear();
  window().Kill();
  window().Inject(eventOf(native::EventPointerMove));
  tick();
  EXPECT_EQ(log, (Calls{"Event 13", "StopTimer", "Detached"}));
  EXPECT_TRUE(window().Closed());
  EXPECT_EQ(editor->Resize({320, 196}).Text(), "") << "detached, the size is only remembered";
  EXPECT_FALSE(attach()) << "the editor can be attached again";
  editor->Remove();
}

}  // namespace
}  // namespace corvan::editorkit
