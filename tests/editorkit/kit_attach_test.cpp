// Attaching and removing the kit's editor: the window it opens, the timer it starts, and every
// way an attachment can end early without leaving a window or a timer behind.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "editorkit/errors.h"
#include "kit_fixture.h"
#include "native/errors.h"

namespace corvan::editorkit {
namespace {

using Calls = std::vector<std::string>;
using namespace std::chrono_literals;

// Checks what an attachment sets up and what remains after it ends, by comparing the recorded
// calls in order. A test fills `options` before `make()` builds the editor, then calls Attach,
// which opens the window, starts the timer, tells the content and paints. Host and content calls
// land in one shared `log`, so their relative order is checked too. Hooks such as
// `duringStartTimer` and `duringResize` run code in the middle of an Attach, and `window()` gives
// the window opened last.
TEST_F(DirectKitTest, AttachOpensTheWindowStartsTheTimerAndPaintsOnce) {
  options.Title = "Tovra";
  options.Input = native::InputKeyboard;
  make();
  ASSERT_FALSE(editor->Attach("X11EmbedWindowID", 0x4A00001));
  EXPECT_EQ(window().Parent, 0x4A00001u);
  EXPECT_EQ(window().Title, "Tovra");
  EXPECT_EQ(window().Input, native::InputKeyboard);
  EXPECT_EQ(window().size(), (native::Size{320, 196}));
  EXPECT_EQ(intervals, std::vector<std::chrono::nanoseconds>{16ms});
  EXPECT_EQ(log, (Calls{"StartTimer", "Attached", "Paint"}));
  EXPECT_EQ(window().Presents, 1);
  EXPECT_EQ(window().LastFrame.Width, 320);
  EXPECT_EQ(window().LastFrame.Height, 196);

  log.clear();
  editor->Remove();
  EXPECT_EQ(log, (Calls{"StopTimer", "Detached"}));
  EXPECT_TRUE(window().Closed());
  editor->Remove();  // without a window: nothing
  EXPECT_EQ(stops, 1);

  // Attachable again, into a new window.
  ASSERT_FALSE(editor->Attach("X11EmbedWindowID", 0x4A00002));
  EXPECT_EQ(memory->Opened.size(), 2u);
  EXPECT_EQ(window().Parent, 0x4A00002u);
}

// Zero and negative values both count as not given and become 16 ms, 0.5 and 8. Positive values
// pass through unchanged, as the third case shows.
TEST_F(DirectKitTest, DefaultsApplyToZeroAndNegativeOptions) {
  struct Case {
    std::chrono::nanoseconds tick;
    double minScale, maxScale;
    std::chrono::nanoseconds expectedTick;
    double expectedMin, expectedMax;
  };
  for (const Case& c : {Case{0ns, 0, 0, 16ms, 0.5, 8}, Case{-1ms, -1, -2, 16ms, 0.5, 8},
                        Case{5ms, 0.25, 4, 5ms, 0.25, 4}}) {
    Options given;
    given.Tick = c.tick;
    given.MinScale = c.minScale;
    given.MaxScale = c.maxScale;
    const Options applied = WithDefaults(given);
    EXPECT_EQ(applied.Tick, c.expectedTick);
    EXPECT_EQ(applied.MinScale, c.expectedMin);
    EXPECT_EQ(applied.MaxScale, c.expectedMax);
  }
}

// An empty list means X11 alone. A list can take X11 away by leaving it out, but cannot add a
// platform: "HWND" stays unsupported even when listed.
TEST_F(DirectKitTest, OnlyTheX11PlatformAndTheListedOnesAreSupported) {
  struct Case {
    std::vector<plugin::EditorPlatform> listed;
    plugin::EditorPlatform asked;
    bool supported;
  };
  for (const Case& c : {Case{{}, "X11EmbedWindowID", true}, Case{{}, "HWND", false},
                        Case{{"X11EmbedWindowID"}, "X11EmbedWindowID", true},
                        Case{{"HWND"}, "X11EmbedWindowID", false}, Case{{"HWND"}, "HWND", false}}) {
    SCOPED_TRACE(c.asked);
    options.Platforms = c.listed;
    make();
    EXPECT_EQ(editor->SupportsPlatform(c.asked), c.supported);
  }
}

// Three things make an attachment invalid: a platform that is not supported, a parent of 0, and an
// editor that is already attached. The refused second attachment leaves the first window and its
// timer as they were.
TEST_F(DirectKitTest, InvalidAttachmentsOpenNothing) {
  options.Platforms = {"HWND"};
  make();
  EXPECT_EQ(editor->Attach("X11EmbedWindowID", 1).Text(), "editorkit: invalid attachment");
  options.Platforms = {};
  make();
  EXPECT_TRUE(Is(editor->Attach("HWND", 1), ErrInvalidAttachment));
  EXPECT_TRUE(Is(editor->Attach("X11EmbedWindowID", 0), ErrInvalidAttachment));
  EXPECT_TRUE(memory->Opened.empty());
  ASSERT_FALSE(editor->Attach("X11EmbedWindowID", 1));
  EXPECT_TRUE(Is(editor->Attach("X11EmbedWindowID", 1), ErrInvalidAttachment)) << "twice";
  EXPECT_EQ(memory->Opened.size(), 1u);
  EXPECT_EQ(intervals.size(), 1u);
}

// The window is opened before the timer is asked for, so a failure here reaches the caller as it
// is, and neither the host nor the content hears of the attempt.
TEST_F(DirectKitTest, AWindowThatCannotOpenIsTheError) {
  const Error refused = Error::New("native: parent window is gone");
  memory->OpenError = refused;
  make();
  EXPECT_TRUE(Is(editor->Attach("X11EmbedWindowID", 1), refused));
  EXPECT_TRUE(intervals.empty()) << "no timer without a window";
  EXPECT_TRUE(log.empty());
}

// Each way an attachment ends early: the error, and what the host and the content heard.
TEST_F(DirectKitTest, AttachmentsEndedEarlyLeaveNoWindowAndNoTimer) {
  struct Case {
    const char* name;
    // Runs after `log` is cleared and before the Attach under test.
    std::function<void(DirectKitTest&)> arrange;
    std::string error;
    // The order tells how far the attachment got. Removed during StartTimer, the timer can be
    // stopped only once registration has returned, so StopTimer follows Detached; later removals
    // stop it first. A refused timer has no StopTimer at all.
    Calls heard;
  };
  const Error timerRefused = Error::New("not implemented");
  const std::vector<Case> cases = {
      {"removed while the timer registers",
       [](DirectKitTest& t) { t.duringStartTimer = [&t] { t.editor->Remove(); }; },
       "editorkit: view removed during timer registration",
       {"StartTimer", "Detached", "StopTimer"}},
      {"no timer from the host",
       [&](DirectKitTest& t) { t.timerError = timerRefused; },
       "not implemented",
       {"StartTimer", "Detached"}},
      {"removed inside the request for a scale the host granted but never gave",
       [](DirectKitTest& t) {
         ASSERT_FALSE(t.editor->Attach("X11EmbedWindowID", 1));
         ASSERT_FALSE(t.scale(1.5f));
         t.editor->Remove();
         t.log.clear();
         // Set last, so that a request made by the scale call above does not trigger the removal.
         // The size asked for is 320x196 times 1.5, which is 480x294.
         t.duringResize = [&t] { t.editor->Remove(); };
       },
       "editorkit: view removed during attachment",
       {"StartTimer", "RequestResize 480x294", "StopTimer", "Detached"}},
      {"parent gone while attaching",
       [](DirectKitTest& t) { t.duringStartTimer = [&t] { t.window().Kill(); }; },
       "editorkit: parent destroyed during attachment",
       {"StartTimer", "StopTimer", "Detached"}},
      {"removed by the content's Attached",
       [](DirectKitTest& t) { t.content->onAttached = [&t](Kit&) { t.editor->Remove(); }; },
       "editorkit: view removed during attachment",
       {"StartTimer", "Attached", "StopTimer", "Detached"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.Scalable = true;
    make();
    // The previous case ended with a full attachment and removal, which are still in the log.
    log.clear();
    c.arrange(*this);
    Error err = editor->Attach("X11EmbedWindowID", 1);
    EXPECT_EQ(err.Text(), c.error);
    EXPECT_EQ(log, c.heard);
    EXPECT_TRUE(window().Closed());
    // An empty function means the host has no tick left to deliver.
    EXPECT_FALSE(tickFunction);
    EXPECT_EQ(window().Presents, 0);
    // The hooks outlive the case and would end the later attachment below as well.
    duringStartTimer = nullptr;
    duringResize = nullptr;
    timerError = {};
    content->onAttached = nullptr;
    // A later attachment succeeds.
    EXPECT_FALSE(editor->Attach("X11EmbedWindowID", 1));
    editor->Remove();
  }
}

// Scaling by 1.5 turns 320x196 into 480x294. InitialSize, the window and the painted frame all
// have to agree on it.
TEST_F(DirectKitTest, AScaleSetBeforeAttachingOpensTheWindowAtTheScaledSize) {
  options.Scalable = true;
  make();
  ASSERT_FALSE(scale(1.5f));
  EXPECT_TRUE(resizeRequests.empty()) << "no window yet, nothing to ask for";
  EXPECT_EQ(editor->InitialSize(), (plugin::EditorSize{480, 294}));
  ASSERT_FALSE(editor->Attach("X11EmbedWindowID", 1));
  EXPECT_EQ(log, (Calls{"StartTimer", "Attached", "Paint"})) << "the host sized it already";
  EXPECT_EQ(window().size(), (native::Size{480, 294}));
  EXPECT_EQ(window().LastFrame.Width, 480);
}

// The content paints in window pixels: at scale 2 the frame is 640x392, and scaleX is 640 / 320 =
// 2.
TEST_F(DirectKitTest, AHostThatAnswersTheRequestResizesTheWindowBeforeThePaint) {
  options.Scalable = true;
  make();
  ASSERT_FALSE(scale(2));
  duringResize = [this] { ASSERT_FALSE(editor->Resize(resizeRequests.back())); };
  ASSERT_FALSE(editor->Attach("X11EmbedWindowID", 1));
  EXPECT_EQ(window().size(), (native::Size{640, 392}));
  ASSERT_FALSE(content->paints.empty());
  EXPECT_EQ(content->paints.back().width, 640);
  EXPECT_EQ(content->paints.back().scaleX, 2);
  EXPECT_EQ(content->paints.back().scaleY, 2);
  EXPECT_EQ(window().LastFrame.Height, 392);
}

// An open edit must be closed towards the host when the editor goes away, or the host would be
// left with a begun edit.
TEST_F(DirectKitTest, RemovingEndsTrackedEditsAndForgetsTheFrame) {
  ParamDrag idle{&parameters};  // tracked too, but with no open edit
  content->onAttached = [&](Kit& kit) {
    kit.Track(&drag);
    kit.Track(&drag);  // once only
    kit.Track(&idle);
  };
  make();
  ASSERT_FALSE(editor->Attach("X11EmbedWindowID", 1));
  ASSERT_FALSE(drag.Begin(3, 0, 0));
  log.clear();
  editor->Remove();
  // One EndEdit although `drag` was tracked twice, and none for `idle`. It comes before Detached,
  // so the content hears of the removal with its edits already closed.
  EXPECT_EQ(log, (Calls{"StopTimer", "EndEdit 3", "Detached"}));
  EXPECT_FALSE(drag.Active());
  ASSERT_FALSE(editor->Attach("X11EmbedWindowID", 1));
  ASSERT_EQ(content->paints.size(), 2u);
  EXPECT_FALSE(content->paints.back().reused) << "the frame image does not survive detaching";
  // Detaches while `idle` still exists, since the kit was given its address.
  editor->Remove();
}

}  // namespace
}  // namespace corvan::editorkit
