// Ticks: a repaint only when some control's look differs from the last paint (host changes
// included), and the file chooser's result delivered on a tick or dropped after a detach.
#include <gtest/gtest.h>

#include <thread>

#include "panelkit/support/panel_fixture.h"
#include "renderer/context.h"

namespace corvan::panelkit::testing {
namespace {

class PanelTick : public PanelTest {
 public:
  void paint() {
    panel->Paint(image, 1);
    window.invalidated = 0;
  }
  std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 196 * 4);
  renderer::Image image = renderer::NewImage(pixels, 320, 196, 320 * 4);
};

TEST_F(PanelTick, RepaintsOnlyWhenALookChanged) {
  panel->Tick();
  EXPECT_EQ(window.invalidated, 1);  // never painted under this attachment
  paint();
  panel->Tick();
  panel->Tick();
  EXPECT_EQ(window.invalidated, 0);

  const struct {
    const char* name;
    std::function<void(PanelTick&)> change;
  } changes[] = {
      {"automation", [](PanelTick& t) { t.registry->Get(mixID)->SetNormalized(0.9); }},
      {"program change", [](PanelTick& t) { t.registry->Get(algorithmID)->SetNormalized(0.5); }},
      {"typing",
       [](PanelTick& t) {
         t.panel->Event([] {
           native::Event e;
           e.Kind = native::EventKeyDown;
           e.Rune = '7';
           return e;
         }());
       }},
  };
  down(320.0 / 3, 131);  // an entry to type into
  paint();
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    c.change(*this);
    window.invalidated = 0;
    panel->Tick();
    EXPECT_EQ(window.invalidated, 1);
    paint();
    panel->Tick();
    EXPECT_EQ(window.invalidated, 0);
  }
}

TEST_F(PanelTick, NothingWithoutAWindow) {
  panel->Detach();
  registry->Get(mixID)->SetNormalized(0.9);
  panel->Tick();
  EXPECT_FALSE(panel->Event(pointer(native::EventPointerDown, 320.0 / 3, 93)));
  EXPECT_EQ(window.invalidated, 0);
  EXPECT_TRUE(params.calls.empty());
}

// Ticks until `done` holds or a few seconds pass.
bool tickUntil(Panel& panel, const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    panel.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST_F(PanelTick, ChosenFileArrivesOnATick) {
  std::vector<std::string> chosen;
  ASSERT_FALSE(panel->StartFileDialog({"/bin/sh", "-c", "echo '/tmp/a room.wav'; echo more"},
                                      [&](const std::string& path) { chosen.push_back(path); }));
  EXPECT_TRUE(tickUntil(*panel, [&] { return !chosen.empty(); }));
  EXPECT_EQ(chosen, (std::vector<std::string>{"/tmp/a room.wav"}));

  // Cancelled: empty output calls nothing.
  ASSERT_FALSE(panel->StartFileDialog({"/bin/sh", "-c", "exit 0"},
                                      [&](const std::string& path) { chosen.push_back(path); }));
  window.invalidated = 0;
  EXPECT_TRUE(tickUntil(*panel, [&] { return window.invalidated > 0; }));
  EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(PanelTick, DetachKillsTheChooserAndDropsItsResult) {
  bool called = false;
  ASSERT_FALSE(panel->StartFileDialog({"/bin/sh", "-c", "sleep 30; echo /tmp/late"},
                                      [&](const std::string&) { called = true; }));
  const auto started = std::chrono::steady_clock::now();
  panel->Detach();  // kills the process group and waits for its task
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  panel->Attach(window);
  panel->Tick();
  EXPECT_FALSE(called);

  auto [missing, err] = fileDialog::Start({"/nonexistent/chooser"});
  EXPECT_TRUE(err);
  EXPECT_EQ(missing, nullptr);
}

}  // namespace
}  // namespace corvan::panelkit::testing
