// Keys the editor does not use go on to the host's window for their whole press, repeat and
// release sequence; used keys stay with the editor; our own forwarded events are dropped once
// when they come back, and unmapping forgets held keys.
#include <gtest/gtest.h>

#include "x11_fixture.h"

namespace corvan::native {
namespace {

class NativeKeyForwarding : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The host listens for keys on its window, as hosts with shortcuts do.
    const uint32_t mask[] = {XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                             XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_change_window_attributes(conn, parent, XCB_CW_EVENT_MASK, mask);
    Options o;
    o.Size = {200, 150};
    o.Input = InputKeyboard;
    o.Handler = log.handler();
    window = open(o);
    ASSERT_NE(window, nullptr);
    child = children(parent).at(0);
    window->Pump(256);
    log.events.clear();
    takeEvents();
    code = keycodeOf(0x61);
  }
  void TearDown() override {
    window.reset();
    X11Test::TearDown();
  }

  void key(bool press, xcb_timestamp_t time) {
    sendKeyTo(child, press, code, 0, time);
    window->Pump(256);
  }

  struct Received {
    bool press;
    xcb_timestamp_t time;
    bool operator==(const Received&) const = default;
  };
  // Key events the host's window received, all of them sent by us.
  std::vector<Received> hostKeys() {
    std::vector<Received> keys;
    settle(*window);
    for (const auto& event : takeEvents()) {
      const uint8_t type = event->response_type & 0x7F;
      if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) continue;
      const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
      EXPECT_NE(event->response_type & 0x80, 0) << "sent by a client";
      EXPECT_EQ(k->event, parent);
      EXPECT_EQ(k->child, child);
      EXPECT_EQ(k->detail, code);
      keys.push_back({type == XCB_KEY_PRESS, k->time});
    }
    return keys;
  }

  EventLog log;
  std::unique_ptr<Window> window;
  xcb_window_t child = 0;
  xcb_keycode_t code = 0;
};

TEST_F(NativeKeyForwarding, UnusedKeyGoesToTheHostWithItsRepeats) {
  key(true, 100);
  key(false, 200);  // an automatic repeat: release and press at the same time
  key(true, 200);
  key(false, 300);
  key(true, 300);
  key(false, 400);
  EXPECT_EQ(log.events.size(), 6u);  // the editor sees every one of them
  EXPECT_EQ(hostKeys(),
            (std::vector<Received>{
                {true, 100}, {false, 200}, {true, 200}, {false, 300}, {true, 300}, {false, 400}}));
}

TEST_F(NativeKeyForwarding, RepeatOfAForwardedKeyStaysForwardedEvenWhenUsed) {
  key(true, 100);
  log.answer = [](const Event&) { return true; };
  key(false, 200);
  key(true, 200);
  key(false, 300);
  EXPECT_EQ(hostKeys(),
            (std::vector<Received>{{true, 100}, {false, 200}, {true, 200}, {false, 300}}));
}

TEST_F(NativeKeyForwarding, UsedKeyStaysWithTheEditor) {
  log.answer = [](const Event& event) { return event.Kind == EventKeyDown; };
  key(true, 100);
  key(false, 200);
  EXPECT_TRUE(hostKeys().empty());
  EXPECT_EQ(log.events.size(), 2u);
  // A new press that is not used is forwarded again.
  log.answer = [](const Event&) { return false; };
  key(true, 300);
  key(false, 400);
  EXPECT_EQ(hostKeys(), (std::vector<Received>{{true, 300}, {false, 400}}));
}

TEST_F(NativeKeyForwarding, OwnEchoIsDroppedOnce) {
  key(true, 100);
  ASSERT_EQ(hostKeys().size(), 1u);
  log.events.clear();
  key(true, 100);  // the same press delivered back to us
  EXPECT_TRUE(log.events.empty());
  key(true, 100);  // once only
  EXPECT_EQ(log.events.size(), 1u);
}

TEST_F(NativeKeyForwarding, UnmapForgetsHeldKeys) {
  key(true, 100);
  ASSERT_EQ(hostKeys().size(), 1u);
  xcb_unmap_window(conn, child);
  sync();
  window->Pump(256);
  EXPECT_EQ(log.of(EventFocusOut).size(), 1u);
  key(false, 200);
  EXPECT_EQ(log.of(EventKeyUp).size(), 1u);
  EXPECT_TRUE(hostKeys().empty());
}

TEST_F(NativeKeyForwarding, NoListeningAncestorMeansTheTopLevelWindowWithoutMask) {
  const uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_change_window_attributes(conn, parent, XCB_CW_EVENT_MASK, mask);
  sync();
  key(true, 100);
  key(false, 200);
  // With an empty mask the event goes to the client that made the window: the host.
  EXPECT_EQ(hostKeys(), (std::vector<Received>{{true, 100}, {false, 200}}));
}

TEST_F(NativeKeyForwarding, DoNotPropagateStopsTheSearch) {
  // A window between the host's and ours that blocks key propagation.
  const xcb_window_t middle = xcb_generate_id(conn);
  const uint32_t values[] = {XCB_EVENT_MASK_KEY_PRESS};
  xcb_create_window(conn, 0, middle, parent, 0, 0, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_DONT_PROPAGATE, values);
  xcb_map_window(conn, middle);
  sync();
  auto [inner, err] = Open("X11EmbedWindowID", middle, Options{{50, 50}, "", 1, nullptr, false});
  ASSERT_FALSE(err) << err.Text();
  sync();
  const xcb_window_t innerChild = children(middle).at(0);
  sendKeyTo(innerChild, true, code, 0, 100);
  inner->Pump(256);
  settle(*inner);
  EXPECT_TRUE(hostKeys().empty());
  inner->Close();
  xcb_destroy_window(conn, middle);
}

}  // namespace
}  // namespace corvan::native
