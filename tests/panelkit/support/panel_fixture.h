// Test doubles for the panel: parameters that record every edit call and take the values they
// are sent (as the instance does), a Window that records what the panel asked of it, a clock
// the test moves by hand, and the reverb's three parameters.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "errors/format.h"
#include "framework/editor/editor.h"
#include "framework/param/builder.h"
#include "framework/param/registry.h"
#include "panelkit/controls/description.h"
#include "panelkit/panel/panel.h"

namespace corvan::panelkit::testing {

// Edits go into the registry's parameters, so the panel reads back what it sent.
class EditingParameters final : public plugin::EditorParameterAccess {
 public:
  explicit EditingParameters(std::shared_ptr<param::Registry> parameters)
      : registry(std::move(parameters)) {}
  std::shared_ptr<param::Registry> registry;
  Error beginError;
  mutable std::vector<std::string> calls;

  std::pair<double, bool> Normalized(uint32_t id) const override {
    return registry->GetNormalized(id);
  }
  Error BeginEdit(uint32_t id) const override {
    calls.push_back(Errorf("BeginEdit %d", id).Text());
    if (onBegin) onBegin();
    return beginError;
  }
  Error PerformEdit(uint32_t id, double normalized) const override {
    calls.push_back(Errorf("PerformEdit %d %g", id, normalized).Text());
    if (param::Parameter* p = registry->Get(id)) p->SetNormalized(normalized);
    return {};
  }
  Error EndEdit(uint32_t id) const override {
    calls.push_back(Errorf("EndEdit %d", id).Text());
    return {};
  }
  std::function<void()> onBegin;  // runs inside BeginEdit, for re-entrancy tests
};

class RecordingWindow final : public Window {
 public:
  int invalidated = 0;
  int captures = 0;
  int releases = 0;
  int focused = 0;
  bool captureAnswer = true;
  bool openAnswer = true;
  std::vector<std::string> clipboard;  // texts set
  int clipboardRequests = 0;
  std::vector<std::string> lists;  // "open x y w h", "invalidate", "close"

  void Invalidate() override { ++invalidated; }
  bool Capture() override {
    ++captures;
    return captureAnswer;
  }
  void ReleaseCapture() override { ++releases; }
  void Focus() override { ++focused; }
  void SetClipboardText(std::string_view text) override { clipboard.emplace_back(text); }
  void RequestClipboardText() override { ++clipboardRequests; }
  bool OpenList(double x, double y, double width, double height) override {
    lists.push_back(Errorf("open %g %g %g %g", x, y, width, height).Text());
    return openAnswer;
  }
  void InvalidateList() override { lists.emplace_back("invalidate"); }
  void CloseList() override { lists.emplace_back("close"); }
};

inline constexpr uint32_t t60ID = 0;
inline constexpr uint32_t mixID = 1;
inline constexpr uint32_t algorithmID = 2;

// Whole numbers, as the reverb shows its time and mix.
inline std::string whole(double plain) {
  return Errorf("%d", static_cast<int64_t>(std::lround(plain))).Text();
}

inline std::shared_ptr<param::Registry> reverbParameters() {
  auto registry = param::NewRegistry();
  std::vector<param::ChoiceOption> algorithms;
  const char* names[] = {"NRev", "JCRev", "PRCRev", "NRev + JCRev", "JCRev + PRCRev"};
  for (int i = 0; i < 5; ++i) algorithms.push_back({static_cast<double>(i), names[i], {}});
  EXPECT_FALSE(registry->Add({
      param::New(t60ID, "T60").Range(10, 5000).Default(500).Unit("ms").Formatter(whole, {}).Build(),
      param::New(mixID, "Mix").Range(0, 100).Default(30).Unit("%").Formatter(whole, {}).Build(),
      param::Choice(algorithmID, "Algorithm", algorithms).Build(),
  }));
  return registry;
}

inline std::shared_ptr<Dial> dialOf(uint32_t id, double x, double y) {
  auto made = std::make_shared<Dial>();
  made->Common.ID = id;
  made->X = x;
  made->Y = y;
  return made;
}

inline std::shared_ptr<Choice> choiceOf(uint32_t id, double x, double y, double w) {
  auto made = std::make_shared<Choice>();
  made->Common.ID = id;
  made->X = x;
  made->Y = y;
  made->W = w;
  made->LabelX = 14;
  return made;
}

// The reverb's panel: two dials and the algorithm choice, 320 x 196.
inline Layout reverbLayout() {
  Layout layout;
  layout.Title = "Tovra Reverb";
  layout.Width = 320;
  layout.Height = 196;
  layout.Controls = {dialOf(t60ID, 320.0 / 3, 93), dialOf(mixID, 640.0 / 3, 93),
                     choiceOf(algorithmID, 80, 158, 226)};
  return layout;
}

// A panel over the reverb's parameters, attached to a recording window, with a hand clock.
class PanelTest : public ::testing::Test {
 public:
  void build(Layout layout) {
    auto [made, err] = Panel::New(params, RegistrySource(registry), std::move(layout));
    ASSERT_FALSE(err) << err.Text();
    panel = std::move(made);
    panel->SetClock([this] { return clock; });
    panel->Attach(window);
  }
  void SetUp() override { build(reverbLayout()); }

  native::Event pointer(native::EventKind kind, double x, double y, native::Modifiers mods = 0) {
    native::Event event;
    event.Kind = kind;
    event.X = x;
    event.Y = y;
    event.Mods = mods;
    if (kind == native::EventPointerDown || kind == native::EventPointerUp) {
      event.Button = native::ButtonLeft;
      event.Clicks = 1;
    }
    return event;
  }
  bool down(double x, double y) { return panel->Event(pointer(native::EventPointerDown, x, y)); }
  bool up(double x, double y) { return panel->Event(pointer(native::EventPointerUp, x, y)); }
  bool moveTo(double x, double y, native::Modifiers mods = 0) {
    return panel->Event(pointer(native::EventPointerMove, x, y, mods));
  }
  bool key(native::Key which, native::Modifiers mods = 0, int32_t rune = 0, uint32_t raw = 0) {
    native::Event event;
    event.Kind = native::EventKeyDown;
    event.Key = which;
    event.Mods = mods;
    event.Rune = rune;
    event.RawKey = raw;
    return panel->Event(event);
  }
  void type(std::string_view text) {
    for (char c : text) key(native::KeyNone, 0, c);
  }
  bool scroll(double x, double y, double notches, native::Modifiers mods = 0) {
    native::Event event = pointer(native::EventWheel, x, y, mods);
    event.WheelY = notches;
    return panel->Event(event);
  }
  void later(int milliseconds) { clock += std::chrono::milliseconds(milliseconds); }
  double normalized(uint32_t id) const { return registry->Get(id)->GetNormalized(); }
  double plain(uint32_t id) const { return registry->Get(id)->GetPlain(); }
  std::string entryText() const {
    return panel->Entry() ? toUTF8(panel->Entry()->text) : std::string("(closed)");
  }

  std::shared_ptr<param::Registry> registry = reverbParameters();
  EditingParameters params{registry};
  RecordingWindow window;
  std::chrono::steady_clock::time_point clock{std::chrono::seconds(1000)};
  std::unique_ptr<Panel> panel;
};

}  // namespace corvan::panelkit::testing
