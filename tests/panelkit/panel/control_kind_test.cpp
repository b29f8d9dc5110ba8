// A control kind the toolkit does not know, defined here as a product would define one: the
// panel reaches every kind-specific behaviour (drag, hold end, release, pressed look, double-click
// reset, arrow direction, Home/End, Space) through the widget's own methods, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panelkit/controls/widget.h"
#include "panelkit/support/panel_fixture.h"

namespace corvan::panelkit::testing {
namespace {

// A toggle: a box whose release inside flips its parameter between 0 and 1. Every hook the
// panel calls is recorded.
class toggleWidget final : public widget {
 public:
  toggleWidget(base made, rect area, std::vector<std::string>& log)
      : built(std::move(made)), box(area), calls(&log) {}

  base& data() override { return built; }
  void enter(Panel& panel) override {
    calls->push_back("enter");
    flip(panel);
  }
  std::optional<rect> field() const override { return std::nullopt; }
  part hit(double x, double y) const override { return box.contains(x, y) ? partBody : partNone; }
  void paint(canvas&, const look&) override {}
  void press(Panel& panel, part, double, double) override {
    calls->push_back("press");
    if (panel.hold(*this)) inside = true;
  }
  bool turn(Panel& panel, double notches) override {
    calls->push_back(Errorf("turn %g", notches).Text());
    panel.set(*this, notches > 0 ? 1 : 0);
    return true;
  }
  void drag(Panel&, double x, double y, double) override {
    calls->push_back("drag");
    inside = box.contains(x, y);
  }
  void letGo() override {
    calls->push_back("letGo");
    inside = false;
  }
  void released(Panel& panel, double x, double y) override {
    calls->push_back("released");
    if (box.contains(x, y)) flip(panel);
  }
  bool resetsOnDoubleClick(part where) const override { return where == partBody; }
  bool pressedLook() const override { return inside; }
  // Down raises the value: the opposite of the default direction.
  double arrowNotches(native::Key key, double) const override {
    return key == native::KeyDown ? 1 : -1;
  }
  bool toEnd(Panel&, bool first) override {
    calls->push_back(first ? "home" : "end");
    return false;
  }
  bool space(Panel& panel) override {
    calls->push_back("space");
    return widget::space(panel);
  }

 private:
  void flip(Panel& panel) { panel.set(*this, panel.value(*this) < 0.5 ? 1 : 0); }

  base built;
  rect box;
  std::vector<std::string>* calls;
  bool inside = false;
};

class Toggle final : public Control {
 public:
  panelkit::Common Common;
  rect Box;
  std::vector<std::string>* Calls = nullptr;

  const panelkit::Common& common() const override { return Common; }
  Result<std::unique_ptr<widget>> build(base built) const override {
    return {std::make_unique<toggleWidget>(std::move(built), Box, *Calls), {}};
  }
};

class PanelControlKind : public PanelTest {
 protected:
  void SetUp() override {
    auto toggle = std::make_shared<Toggle>();
    toggle->Common.ID = mixID;
    toggle->Box = {10, 50, 40, 24};
    toggle->Calls = &calls;
    Layout layout = reverbLayout();
    layout.Controls = {toggle};
    build(std::move(layout));
  }
  bool pressedNow() {
    std::vector<look> looks;
    panel->looks(looks);
    return looks[0].pressed;
  }

  std::vector<std::string> calls;
};

TEST_F(PanelControlKind, PanelReachesEveryBehaviourThroughTheWidget) {
  down(20, 60);
  EXPECT_TRUE(pressedNow());
  moveTo(200, 60);
  EXPECT_FALSE(pressedNow());
  moveTo(30, 62);
  EXPECT_TRUE(pressedNow());
  up(30, 62);
  EXPECT_FALSE(pressedNow());
  EXPECT_DOUBLE_EQ(normalized(mixID), 1);

  key(native::KeyUp);
  EXPECT_DOUBLE_EQ(normalized(mixID), 0);
  key(native::KeyDown);
  EXPECT_DOUBLE_EQ(normalized(mixID), 1);
  EXPECT_FALSE(key(native::KeyHome));
  key(native::KeyTab);
  EXPECT_TRUE(key(native::KeySpace));
  EXPECT_DOUBLE_EQ(normalized(mixID), 0);

  later(1000);
  down(20, 60);
  up(20, 60);    // flips to 1
  down(20, 60);  // the second click resets to Mix's default instead of pressing
  EXPECT_DOUBLE_EQ(normalized(mixID), 0.3);
  EXPECT_FALSE(pressedNow());

  const std::vector<std::string> expected = {
      "press", "drag",  "drag",  "letGo", "released", "turn -1",  "turn 1",
      "home",  "space", "enter", "press", "letGo",    "released",
  };
  EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace corvan::panelkit::testing
