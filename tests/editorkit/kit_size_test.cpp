// Host resizing, the size constraint, content scaling with its roll-back, and the repaint's
// image: its size, its scale and when it is made anew.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editorkit/errors.h"
#include "kit_fixture.h"
#include "native/errors.h"

namespace corvan::editorkit {
namespace {

using plugin::EditorSize;

// Checks which sizes and scale factors an editor accepts, what it asks of its host, and which
// image the content is then given to paint. Most tests build an editor on the scripted host,
// change its size or scale and compare InitialSize, the window and the recorded paints. Refused
// requests must leave the earlier size in force. The last test calls PaintFrame directly, with no
// editor or window, to check the scale arithmetic alone.
TEST_F(DirectKitTest, AFixedSizeEditorTakesOnlyItsTarget) {
  make();
  ASSERT_FALSE(attach());
  struct Case {
    EditorSize size;
    std::string error;
  };
  for (const Case& c :
       {Case{{0, 196}, "editorkit: invalid size"}, Case{{320, -1}, "editorkit: invalid size"},
        Case{{640, 392}, "editorkit: the editor has a fixed size"}, Case{{320, 196}, ""}}) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(editor->Resize(c.size).Text(), c.error);
    EXPECT_EQ(window().size(), (native::Size{320, 196}));
  }
  EXPECT_EQ(dynamic_cast<plugin::ResizableEditor*>(editor.get()), nullptr);
  editor->Remove();
}

TEST_F(DirectKitTest, AResizableEditorFollowsTheHostAndItsConstraint) {
  // Setting Constrain is what makes the editor resizable. For 1500x300 it gives 500x150; for 200x1
  // it gives -800x0, and both sides are then raised to 1.
  options.Constrain = [](EditorSize proposed) {
    return EditorSize{proposed.Width - 1000, proposed.Height / 2};
  };
  make();
  auto* resizable = dynamic_cast<plugin::ResizableEditor*>(editor.get());
  ASSERT_NE(resizable, nullptr);
  EXPECT_EQ(resizable->ConstrainSize({1500, 300}), (EditorSize{500, 150}));
  EXPECT_EQ(resizable->ConstrainSize({200, 1}), (EditorSize{1, 1})) << "sides raised to 1";

  // Resize takes the size as given and does not apply the constraint, which would have turned
  // 500x300 into 1x150.
  ASSERT_FALSE(editor->Resize({500, 300})) << "before attaching: only remembered";
  EXPECT_EQ(editor->InitialSize(), (EditorSize{500, 300}));
  ASSERT_FALSE(attach());
  EXPECT_EQ(window().size(), (native::Size{500, 300}));
  ASSERT_FALSE(editor->Resize({640, 392}));
  EXPECT_EQ(window().size(), (native::Size{640, 392}));
  EXPECT_EQ(editor->InitialSize(), (EditorSize{640, 392}));
  ASSERT_EQ(content->paints.size(), 2u) << "a resize repaints at once";
  EXPECT_EQ(content->paints.back().width, 640);
  // 640 / 320 and 392 / 196 both give 2.
  EXPECT_EQ(content->paints.back().scaleX, 2);
  EXPECT_EQ(content->paints.back().scaleY, 2);

  window().Kill();
  EXPECT_TRUE(Is(editor->Resize({700, 400}), native::ErrParentGone));
  EXPECT_EQ(editor->InitialSize(), (EditorSize{640, 392})) << "a refused resize keeps the size";
  editor->Remove();
}

TEST_F(DirectKitTest, ScaleFactorsAreCheckedAgainstTheEditorsBounds) {
  struct Case {
    bool scalable;
    double minScale, maxScale;
    float factor;
    std::string error;
    EditorSize target;  // when accepted
  };
  const float nan = std::nanf("");
  // With both bounds at 0, the rows expect a range of 0.5 to 8 with its ends included: 0.5 gives
  // 160x98 and 8 gives 2560x1568, while 0.4 and 8.01 are refused. An editor that is not scalable
  // takes only factor 1. NaN is refused in both kinds.
  for (const Case& c : {
           Case{false, 0, 0, 1, "", {320, 196}},
           Case{false, 0, 0, 1.5f, "editorkit: content scaling not supported", {}},
           Case{false, 0, 0, nan, "editorkit: content scaling not supported", {}},
           Case{true, 0, 0, 0.4f, "editorkit: scale out of range", {}},
           Case{true, 0, 0, 0.5f, "", {160, 98}},
           Case{true, 0, 0, 8, "", {2560, 1568}},
           Case{true, 0, 0, 8.01f, "editorkit: scale out of range", {}},
           Case{true, 0, 0, nan, "editorkit: scale out of range", {}},
           Case{true, 1, 2, 0.75f, "editorkit: scale out of range", {}},
           Case{true, 1, 2, 2, "", {640, 392}},
       }) {
    SCOPED_TRACE(std::to_string(c.factor));
    options.Scalable = c.scalable;
    options.MinScale = c.minScale;
    options.MaxScale = c.maxScale;
    // A new editor for each row starts again at 320x196, so a refused factor can be checked
    // against that size.
    make();
    EXPECT_EQ(scale(c.factor).Text(), c.error);
    EXPECT_EQ(editor->InitialSize(), (c.error.empty() ? c.target : EditorSize{320, 196}));
  }
}

TEST_F(DirectKitTest, ScaledSidesRoundHalvesAwayFromZeroAndMustFitAWindow) {
  options.Scalable = true;
  content->logical = {3, 5};
  make();
  ASSERT_FALSE(scale(1.5f));
  EXPECT_EQ(editor->InitialSize(), (EditorSize{5, 8}));  // 4.5 and 7.5
  // 2^29 times 8 is 2^32, more than an int32_t side can hold, so the scale is refused and the
  // logical size stays.
  content->logical = {1 << 29, 10};
  make();
  EXPECT_TRUE(Is(scale(8), ErrScaleOutOfRange)) << "2^32 pixels is no window side";
  EXPECT_EQ(editor->InitialSize(), (EditorSize{1 << 29, 10}));
}

TEST_F(DirectKitTest, AScaleWhileAttachedAsksTheHostAndRollsBackWhenRefused) {
  options.Scalable = true;
  make();
  ASSERT_FALSE(attach());
  ASSERT_FALSE(scale(1));
  EXPECT_TRUE(resizeRequests.empty()) << "the size is already right";

  const Error refused = Error::New("host resizeView returned 1");
  resizeAnswer = refused;
  // The host is asked for 640x392 and refuses, so the target goes back to 320x196.
  EXPECT_TRUE(Is(scale(2), refused));
  ASSERT_EQ(resizeRequests, (std::vector<EditorSize>{{640, 392}}));
  EXPECT_EQ(editor->InitialSize(), (EditorSize{320, 196}));

  // A later scale made while the host was being asked is not undone by the refusal.
  bool once = true;
  duringResize = [&] {
    if (once) {
      // Cleared before the inner call, because that scale asks the host too and would enter this
      // hook again without end.
      once = false;
      resizeAnswer = {};
      ASSERT_FALSE(scale(1.5f));  // a second scale, granted, while the first is being asked for
      // The outer request reads its answer only after this hook returns, so it is refused although
      // the inner 1.5 was granted. Rolling back then would lose the newer 480x294.
      resizeAnswer = refused;
    }
  };
  EXPECT_TRUE(Is(scale(2), refused));
  EXPECT_EQ(editor->InitialSize(), (EditorSize{480, 294})) << "the later scale is not undone";

  resizeAnswer = {};
  // Acts as a host that resizes the editor from inside the request. The request is stored before
  // the hook runs, so back() is the 640x392 just asked for, the one size this fixed-size editor
  // takes.
  duringResize = [&] { ASSERT_FALSE(editor->Resize(resizeRequests.back())); };
  ASSERT_FALSE(scale(2));
  EXPECT_EQ(window().size(), (native::Size{640, 392}));
  editor->Remove();
}

TEST_F(DirectKitTest, TheFrameImageIsMadeAnewOnlyWhenItsSizeChanges) {
  options.Constrain = [](EditorSize proposed) { return proposed; };
  content->onEvent = [](Kit& kit, const native::Event&) { kit.Invalidate(); };
  make();
  ASSERT_FALSE(attach());
  window().Inject(native::Event{});
  tick();
  ASSERT_FALSE(editor->Resize({320, 196}));
  ASSERT_FALSE(editor->Resize({400, 200}));
  window().Inject(native::Event{});
  tick();
  std::vector<bool> reused;
  std::vector<int32_t> widths;
  for (const auto& paint : content->paints) {
    reused.push_back(paint.reused);
    widths.push_back(paint.width);
  }
  // The five paints in order: attaching makes the image; the first event's tick reuses it; a
  // resize to the same 320x196 repaints in it; the resize to 400x200 makes a new one; the last
  // tick reuses that.
  EXPECT_EQ(reused, (std::vector<bool>{false, true, true, false, true}));
  EXPECT_EQ(widths, (std::vector<int32_t>{320, 320, 320, 400, 400}));
  EXPECT_EQ(window().Presents, 5);
  EXPECT_EQ(window().LastFrame.Width, 400);
  editor->Remove();
}

TEST_F(DirectKitTest, TheImageHasTheReportedOrTheBackingSize) {
  for (bool backing : {false, true}) {
    SCOPED_TRACE(backing);
    options.BackingResolution = backing;
    make();
    ASSERT_FALSE(attach());
    window().SetBackingScale(1.5);
    window().Inject(eventOf(native::EventBackingChanged));
    tick();
    // No onEvent hook is set here, so nothing calls Invalidate; the second paint can only come
    // from the backing change.
    ASSERT_EQ(content->paints.size(), 2u) << "a backing change repaints by itself";
    // With the backing size, 320x196 at 1.5 gives a 480x294 image; otherwise the image keeps the
    // reported size and scale 1.
    EXPECT_EQ(content->paints.back().width, backing ? 480 : 320);
    EXPECT_EQ(content->paints.back().height, backing ? 294 : 196);
    EXPECT_EQ(content->paints.back().scaleY, backing ? 1.5 : 1);
    editor->Remove();
    // The probe outlives the editor of this round, and its old paints would spoil the next round's
    // count of two.
    content->paints.clear();
  }
}

TEST_F(DirectKitTest, NothingIsPaintedWhileTheWindowHasNoArea) {
  content->onEvent = [](Kit& kit, const native::Event&) { kit.Invalidate(); };
  make();
  ASSERT_FALSE(attach());
  window().SetSize({0, 196});
  window().Inject(native::Event{});
  tick();
  // The one paint is from attaching. The event does invalidate the editor, but at width 0 the tick
  // neither paints nor presents.
  EXPECT_EQ(content->paints.size(), 1u);
  EXPECT_EQ(window().Presents, 1);
  editor->Remove();
}

}  // namespace
}  // namespace corvan::editorkit

namespace corvan::editorkit {
namespace {

TEST(PaintFrame, PaintsAtAnySizeWithoutAWindow) {
  struct Case {
    int32_t width, height;
    plugin::EditorSize logical;
    bool painted;
    double scaleX, scaleY;
  };
  // Each axis has its own scale: 480 / 320 and 294 / 196 are both 1.5, while 320x392 gives 1
  // across and 2 down. A zero side, in pixels or in logical units, means false and no call to the
  // content.
  for (const Case& c :
       {Case{480, 294, {320, 196}, true, 1.5, 1.5}, Case{320, 392, {320, 196}, true, 1, 2},
        Case{0, 294, {320, 196}, false, 0, 0}, Case{480, 294, {0, 196}, false, 0, 0}}) {
    auto probe = std::make_shared<ContentProbe>();
    std::vector<std::string> log;
    probe->log = &log;
    probe->logical = c.logical;
    RecordingContent content(probe);
    Image image;
    EXPECT_EQ(PaintFrame(content, c.width, c.height, image), c.painted);
    ASSERT_EQ(probe->paints.size(), c.painted ? 1u : 0u);
    if (!c.painted) continue;
    EXPECT_EQ(image.Width, c.width);
    // Four bytes a pixel with no padding between rows: width 480 gives a stride of 1920, and 294
    // rows make 564480 bytes.
    EXPECT_EQ(image.Stride, c.width * 4);
    EXPECT_EQ(image.Pix.size(), static_cast<size_t>(c.width * c.height * 4));
    EXPECT_EQ(probe->paints[0].scaleX, c.scaleX);
    EXPECT_EQ(probe->paints[0].scaleY, c.scaleY);
  }
}

}  // namespace
}  // namespace corvan::editorkit
