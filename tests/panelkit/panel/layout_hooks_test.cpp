// What a layout may hook into the panel: an input handler that sees events first, a press on
// the background, a skin that paints from the controls' states, and attach/detach calls.
#include <gtest/gtest.h>

#include "panelkit/support/panel_fixture.h"

namespace corvan::panelkit::testing {
namespace {

using namespace native;

struct recordingInput final : Input {
  std::vector<EventKind> seen;
  int cancels = 0;
  bool Event(Window&, const native::Event& event) override {
    seen.push_back(event.Kind);
    return event.Kind == EventPointerDown && event.X < 10;
  }
  void Cancel() override { ++cancels; }
};

struct recordingSkin final : Skin {
  std::vector<State> states;
  bool wants = false;
  void Paint(const renderer::Image&, double, const std::vector<State>& given) override {
    states = given;
  }
  bool Tick() override { return wants; }
};

class PanelHooks : public PanelTest {};

TEST_F(PanelHooks, InputHandlerSeesEventsFirstExceptDuringAHold) {
  auto input = std::make_shared<recordingInput>();
  std::vector<std::string> calls;
  Layout layout = reverbLayout();
  layout.Input = input;
  layout.OnAttach = [&] { calls.emplace_back("attach"); };
  layout.OnDetach = [&] { calls.emplace_back("detach"); };
  layout.BackgroundPress = [&](double x, double y) {
    calls.push_back(Errorf("background %g %g", x, y).Text());
    return true;
  };
  build(std::move(layout));

  key(KeyTab);
  ASSERT_NE(panel->Focused(), nullptr);
  EXPECT_TRUE(down(5, 100));  // used by the handler: the focus goes
  EXPECT_EQ(panel->Focused(), nullptr);
  EXPECT_TRUE(down(300, 100));  // not used by the handler: the background's
  down(320.0 / 3, 93);          // holds the T60 dial
  input->seen.clear();
  moveTo(320.0 / 3, 80);
  Event release;
  release.Kind = EventKeyUp;
  panel->Event(release);
  up(320.0 / 3, 80);
  EXPECT_EQ(input->seen, (std::vector<EventKind>{EventKeyUp}));
  panel->Detach();
  EXPECT_EQ(input->cancels, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"attach", "background 300 100", "detach"}));
}

TEST_F(PanelHooks, SkinPaintsFromStatesAndAsksForRepaints) {
  auto skin = std::make_shared<recordingSkin>();
  Layout layout = reverbLayout();
  layout.Skin = skin;
  build(std::move(layout));
  key(KeyTab);
  std::vector<uint8_t> pixels(320 * 196 * 4);
  panel->Paint(renderer::NewImage(pixels, 320, 196, 320 * 4), 1);
  ASSERT_EQ(skin->states.size(), 3u);
  EXPECT_EQ(skin->states[0].ID, t60ID);
  EXPECT_EQ(skin->states[0].Text, "500 ms");
  EXPECT_TRUE(skin->states[0].Focused);
  EXPECT_EQ(skin->states[1].Text, "30 %");
  EXPECT_FALSE(skin->states[1].Focused);
  EXPECT_EQ(skin->states[2].Text, "NRev");
  EXPECT_EQ(pixels[0], 0);  // the skin drew nothing, and the panel did not either

  window.invalidated = 0;
  panel->Tick();
  EXPECT_EQ(window.invalidated, 0);
  skin->wants = true;
  panel->Tick();
  EXPECT_EQ(window.invalidated, 1);
}

}  // namespace
}  // namespace corvan::panelkit::testing
