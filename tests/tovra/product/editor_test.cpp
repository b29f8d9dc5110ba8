// The reverb's editor: its layout, the Algorithm list showing what the engine runs, and the
// panel it paints, attached off-screen.
#include <gtest/gtest.h>

#include "panelkit/panel/layout.h"
#include "support/view/offscreen_capture.h"
#include "support/view/recording_parameters.h"
#include "tovra/product/reverb_parameters.h"
#include "tovra/product/reverb_processor.h"

namespace tovra::product {
namespace {

using corvan::plugin::EditorSize;
using corvan::plugin::OffscreenPlatform;

// Checks the reverb editor at two levels: the layout the processor describes, and the frames the
// finished editor paints into an off-screen host. The layout tests read the control list directly
// and call the algorithm list's value function with chosen parameter values. The paint tests go
// through paint(), which creates an editor over recorded parameter values, attaches it, removes it
// and hands back a captured frame. Both levels check that a value halfway between two options
// shows the option the engine would run.
TEST(ReverbEditorLayout, TitlesThePanelWithTheClassNameOverTwoDialsAndTheList) {
  for (bool retained : {false, true}) {
    const corvan::panelkit::Layout layout = processor(retained).layout();
    EXPECT_EQ(layout.Title, retained ? "Tovra Reverb (Retained)" : "Tovra Reverb");
    EXPECT_EQ(layout.Width, 320);
    EXPECT_EQ(layout.Height, 196);
    ASSERT_EQ(layout.Controls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      const corvan::panelkit::Common& common = layout.Controls[i]->common();
      EXPECT_EQ(common.ID, i);
      EXPECT_EQ(common.Label, "");  // the captions are the parameters' names
      EXPECT_EQ(static_cast<bool>(common.Value), i == algorithmID);
      EXPECT_FALSE(common.Format || common.Parse || common.Edit || common.Local || common.Enabled);
      EXPECT_EQ(common.Step, 0);
    }
  }
}

TEST(ReverbEditorLayout, TheListShowsTheAlgorithmTheEngineRuns) {
  const auto value = processor(false).layout().Controls[algorithmID]->common().Value;
  // The five options lie 0.25 apart, and a half goes to the even neighbour. 0.375 is position 1.5
  // and shows option 2 (0.5); 0.625 is position 2.5 and also shows option 2; 0.3749 falls just
  // short of 1.5 and stays at option 1 (0.25).
  const std::pair<double, double> cases[] = {
      {0, 0},       {0.125, 0}, {0.13, 0.25}, {0.25, 0.25},   {0.375, 0.5},
      {0.625, 0.5}, {0.875, 1}, {1, 1},       {0.3749, 0.25},
  };
  for (const auto& [normalized, shown] : cases) EXPECT_EQ(value(normalized), shown) << normalized;
}

class ReverbEditorPaint : public ::testing::Test {
 protected:
  // The editor's first frame with the Algorithm parameter at `algorithm`.
  corvan::testing::OffscreenCapture::Frame paint(double algorithm, float scale = 1) {
    auto parameters = std::make_shared<corvan::testing::RecordingParameters>();
    parameters->values = {{t60ID, 0.098}, {mixID, 0.3}, {algorithmID, algorithm}};
    corvan::testing::OffscreenCapture host;
    processor reverb(false);
    std::unique_ptr<corvan::plugin::EditorView> view =
        reverb.CreateEditor(host.context(parameters));
    EXPECT_NE(view, nullptr);
    // The check above cannot end a function that returns a value, so a missing view is caught here
    // before it is used.
    if (!view) return {};
    host.view = view.get();
    EXPECT_EQ(view->InitialSize(), (EditorSize{320, 196}));
    auto* scalable = dynamic_cast<corvan::plugin::ScalableEditor*>(view.get());
    EXPECT_NE(scalable, nullptr);
    // The scale is set before attaching, so that the frames are painted at that size from the
    // start. A false result means no error.
    if (scale != 1) {
      EXPECT_FALSE(scalable->SetScaleFactor(scale));
    }
    EXPECT_TRUE(view->SupportsPlatform(OffscreenPlatform));
    EXPECT_FALSE(view->Attach(OffscreenPlatform, host.parent()));
    view->Remove();
    EXPECT_FALSE(host.running());
    EXPECT_FALSE(host.frames.empty());
    // With nothing painted an empty frame comes back, so the caller's comparison fails instead of
    // reading from an empty list.
    return host.frames.empty() ? corvan::testing::OffscreenCapture::Frame{} : host.frames.back();
  }
};

TEST_F(ReverbEditorPaint, AHalfwayAlgorithmValueShowsTheFirstOption) {
  const auto first = paint(0);
  EXPECT_EQ(first.width, 320);
  EXPECT_EQ(first.height, 196);
  EXPECT_EQ(paint(0.125).pixels, first.pixels);
  // Shows that the picture does depend on the parameter; without this the equality above could
  // hold for an editor that ignores it.
  EXPECT_NE(paint(0.25).pixels, first.pixels);
}

TEST_F(ReverbEditorPaint, ContentScaleTwoPaintsTwiceTheSize) {
  const auto frame = paint(0, 2);
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 392);
}

}  // namespace
}  // namespace tovra::product
