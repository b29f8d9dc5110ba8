// The panel's view under the off-screen platform: what it accepts as a target, and that it
// paints, presents and closes there like in a host's window.
#include "panelkit/editor/panel_view.h"

#include <gtest/gtest.h>

#include "panelkit/editor/editor.h"
#include "panelkit/support/panel_fixture.h"
#include "support/view/offscreen_capture.h"

namespace corvan::panelkit {
namespace {

using plugin::OffscreenPlatform;

class PanelViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = NewEditor(host.context(params), RegistrySource(registry), testing::reverbLayout());
    ASSERT_NE(view, nullptr);
    host.view = view.get();
  }
  std::shared_ptr<param::Registry> registry = testing::reverbParameters();
  std::shared_ptr<testing::EditingParameters> params =
      std::make_shared<testing::EditingParameters>(registry);
  corvan::testing::OffscreenCapture host;
  std::unique_ptr<plugin::EditorView> view;
};

TEST_F(PanelViewTest, SupportsTheHostWindowAndTheOffscreenPlatformOnly) {
  EXPECT_TRUE(view->SupportsPlatform("X11EmbedWindowID"));
  EXPECT_TRUE(view->SupportsPlatform(OffscreenPlatform));
  EXPECT_FALSE(view->SupportsPlatform("HWND"));
  EXPECT_FALSE(view->SupportsPlatform(""));
}

TEST_F(PanelViewTest, RefusesTargetsItCannotPresentTo) {
  plugin::OffscreenTarget newer = host.target;
  newer.Version = plugin::OffscreenTargetVersion + 1;
  plugin::OffscreenTarget silent = host.target;
  silent.Present = nullptr;
  for (uintptr_t parent :
       {uintptr_t{0}, reinterpret_cast<uintptr_t>(&newer), reinterpret_cast<uintptr_t>(&silent)}) {
    EXPECT_EQ(view->Attach(OffscreenPlatform, parent).Text(),
              "panelkit: invalid off-screen target");
  }
  EXPECT_TRUE(host.frames.empty());
  EXPECT_FALSE(host.running());
  // The refusals left nothing armed: a real attachment still works.
  EXPECT_FALSE(view->Attach(OffscreenPlatform, host.parent()));
  EXPECT_EQ(host.frames.size(), 1u);
}

TEST_F(PanelViewTest, PaintsPresentsAndStopsOffscreen) {
  ASSERT_FALSE(view->Attach(OffscreenPlatform, host.parent()));
  ASSERT_EQ(host.frames.size(), 1u);
  EXPECT_EQ(host.frames[0].width, 320);
  EXPECT_EQ(host.frames[0].height, 196);
  EXPECT_TRUE(host.running());
  // Nothing changed: a tick paints nothing. A host change repaints on the next tick.
  host.tick();
  EXPECT_EQ(host.frames.size(), 1u);
  registry->Get(testing::mixID)->SetNormalized(0.9);
  host.tick();
  ASSERT_EQ(host.frames.size(), 2u);
  EXPECT_NE(host.frames[1].pixels, host.frames[0].pixels);
  // Keys the host forwards reach the panel here too.
  auto* input = dynamic_cast<plugin::EditorInput*>(view.get());
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->OnKey({0, 2, 0}, true));  // Tab focuses T60 and repaints its ring
  EXPECT_EQ(host.frames.size(), 3u);
  view->Remove();
  EXPECT_FALSE(host.running());
}

}  // namespace
}  // namespace corvan::panelkit
