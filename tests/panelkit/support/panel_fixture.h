// The panel test fixture: the reverb's panel over recording parameters and a recording window,
// with a clock the test moves by hand and helpers that make input events.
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
#include "panelkit/support/reverb_panel.h"

namespace corvan::panelkit::testing {

// A panel over the reverb's parameters, attached to a recording window, with a hand clock.
class PanelTest : public ::testing::Test {
 public:
  // Can be called again with another layout: the new panel replaces the old one, while parameter
  // values, recorded calls and window counts carry over. A failed assertion leaves only this
  // function, so the panel stays as it was.
  void build(Layout layout) {
    auto [made, err] = Panel::New(params, RegistrySource(registry), std::move(layout));
    ASSERT_FALSE(err) << err.Text();
    panel = std::move(made);
    // The lambda reads the member at each call, so later() takes effect without setting the clock
    // again.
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
    // Moves and wheel events keep the event's default button and click count.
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
  // Sends one key press per byte, so the text should be ASCII; a multi-byte UTF-8 character would
  // arrive as several runes.
  void type(std::string_view text) {
    for (char c : text) key(native::KeyNone, 0, c);
  }
  bool scroll(double x, double y, double notches, native::Modifiers mods = 0) {
    native::Event event = pointer(native::EventWheel, x, y, mods);
    event.WheelY = notches;
    return panel->Event(event);
  }
  // Only changes what the panel reads next; it sends no event itself.
  void later(int milliseconds) { clock += std::chrono::milliseconds(milliseconds); }
  // The id must be registered, because the pointer from Get is dereferenced.
  double normalized(uint32_t id) const { return registry->Get(id)->GetNormalized(); }
  double plain(uint32_t id) const { return registry->Get(id)->GetPlain(); }
  // The placeholder tells a closed entry from an open one with no text.
  std::string entryText() const {
    return panel->Entry() ? toUTF8(panel->Entry()->text) : std::string("(closed)");
  }

  // Declaration order matters: params copies this pointer when constructed, and panel, declared
  // last, is destroyed first, while the parameters, window and clock it uses still exist.
  std::shared_ptr<param::Registry> registry = reverbParameters();
  EditingParameters params{registry};
  RecordingWindow window;
  std::chrono::steady_clock::time_point clock{std::chrono::seconds(1000)};
  std::unique_ptr<Panel> panel;
};

}  // namespace corvan::panelkit::testing
