// A test host on its own X connection: it makes the parent window, looks at what our window
// really did (window tree, properties, pixels) and checks that nothing was leaked.
#pragma once

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "native/event.h"
#include "native/window.h"

namespace corvan::native {

// Every event a window delivered, with a switch for what the handler answers.
struct EventLog {
  std::vector<Event> events;
  std::function<bool(const Event&)> answer = [](const Event&) { return false; };

  Handler handler() {
    return [this](Window*, const Event& event) {
      events.push_back(event);
      return answer(event);
    };
  }
  std::vector<Event> of(EventKind kind) const;
};

class X11Test : public ::testing::Test {
 protected:
  static constexpr int16_t parentX = 100;
  static constexpr int16_t parentY = 100;
  static constexpr uint16_t parentWidth = 400;
  static constexpr uint16_t parentHeight = 300;

  void SetUp() override;
  void TearDown() override;

  // A mapped top-level window at (parentX, parentY) that selects `eventMask`.
  xcb_window_t makeParent(uint32_t eventMask, uint8_t depth = 0, xcb_visualid_t visual = 0,
                          xcb_colormap_t colormap = 0);
  std::unique_ptr<Window> open(Options options, xcb_window_t parentWindow = 0);

  void sync() const;
  // Waits until the server has carried out every request `window` sent on its own
  // connection (Alive is a round trip there); our sync only orders the test host's requests.
  static void settle(Window& window) { window.Alive(); }
  // Repeats `step` (pumping, polling) until `done` holds; false after a few seconds.
  static bool waitUntil(const std::function<bool()>& done, const std::function<void()>& step = {});
  std::vector<xcb_window_t> children(xcb_window_t window) const;
  int clientCount() const;
  // The pixel at (x, y) of a window as the server stores it (4 bytes, BGRX on 24/32 bits).
  std::vector<uint8_t> pixelAt(xcb_window_t window, int x, int y) const;
  std::string property(xcb_window_t window, xcb_atom_t name, xcb_atom_t* type = nullptr) const;
  xcb_atom_t atom(const char* name) const;
  uint32_t allEventMasks(xcb_window_t window) const;
  xcb_keycode_t keycodeOf(uint32_t sym) const;
  // Queued events of the test host's connection.
  std::vector<std::shared_ptr<xcb_generic_event_t>> takeEvents();
  // A key event sent straight to `window`, with the state and time we choose.
  void sendKeyTo(xcb_window_t window, bool press, xcb_keycode_t code, uint16_t state,
                 xcb_timestamp_t time);
  // An _XEMBED client message to `window`.
  void sendEmbedTo(xcb_window_t window, uint32_t message, uint32_t detail3);
  // Fake input through XTEST from the test host's connection.
  void fakeMotion(int16_t rootX, int16_t rootY);
  void fakeButton(uint8_t button, bool press);
  void fakeKey(xcb_keycode_t code, bool press);

  xcb_connection_t* conn = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_window_t parent = 0;

 private:
  int clientsBefore = 0;
  size_t rootChildrenBefore = 0;
};

}  // namespace corvan::native
