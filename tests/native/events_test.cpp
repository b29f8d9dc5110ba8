// Input events against a real server: pointer input synthesised through XTEST, keys sent
// with chosen modifier states, focus and XEmbed messages, pointer capture and focus requests.
#include <gtest/gtest.h>

#include <cstring>

#include "x11_fixture.h"

namespace corvan::native {
namespace {

// Each test puts input into the server, pumps the window and compares what its handler logged.
// Pointer input and some keys are faked as device input and so follow pointer position and focus,
// while sendKey and sendEmbed address the child window directly. SetUp pumps and clears the
// startup events, so the log holds just what a test caused. Focus and capture go the other way:
// the window acts, and the test host asks the server or reads its own events to see the effect.
class NativeEvents : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Options o;
    o.Size = {200, 150};
    o.Input = InputKeyboard;
    o.Handler = log.handler();
    window = open(o);
    ASSERT_NE(window, nullptr);
    // The window is the first child of the host's parent window; its id is needed to send events
    // to it and to focus it.
    child = children(parent).at(0);
    window->Pump(256);
    log.events.clear();
  }
  void TearDown() override {
    window.reset();
    X11Test::TearDown();
  }

  void sendKey(bool press, xcb_keycode_t code, uint16_t state, xcb_timestamp_t time) {
    sendKeyTo(child, press, code, state, time);
  }
  // For the embedded notify (message 0), detail3 carries the embedder's window; the other messages
  // here leave it 0.
  void sendEmbed(uint32_t message, uint32_t detail3 = 0) { sendEmbedTo(child, message, detail3); }

  EventLog log;
  std::unique_ptr<Window> window;
  xcb_window_t child = 0;
};

TEST_F(NativeEvents, PointerInputBecomesPointerAndWheelEvents) {
  // Fake motion takes root coordinates. The child sits at the parent's origin, so this point is
  // (10, 20) in the events.
  fakeMotion(parentX + 10, parentY + 20);
  fakeButton(1, true);
  fakeMotion(parentX + 12, parentY + 21);
  fakeButton(1, false);
  // Buttons 4 to 7 are the wheel in X: up, down, left and right. Each press and release pair must
  // give one wheel event, so these eight inputs become four.
  for (uint8_t button : {uint8_t{4}, uint8_t{5}, uint8_t{6}, uint8_t{7}}) {
    fakeButton(button, true);
    fakeButton(button, false);
  }
  fakeButton(3, true);
  fakeButton(3, false);
  fakeMotion(parentX + parentWidth + 50, parentY);  // leave the window
  window->Pump(256);

  struct Expected {
    EventKind kind;
    double x, y;
    Button button;
    ButtonMask buttons;
    int64_t clicks;
    double wheelX, wheelY;
  };
  // Buttons holds the state before the event, as X reports it: 0 at the left press, 0x02 during
  // the move and still 0x02 at the release. The bits are 1 << 1 for X button 1 and 1 << 3 for
  // button 3. The first motion gives both an enter and a move at the same point.
  const std::vector<Expected> expected = {
      {EventPointerEnter, 10, 20, ButtonNone, 0, 0, 0, 0},
      {EventPointerMove, 10, 20, ButtonNone, 0, 0, 0, 0},
      {EventPointerDown, 10, 20, ButtonLeft, 0, 1, 0, 0},
      {EventPointerMove, 12, 21, ButtonNone, 0x02, 0, 0, 0},
      {EventPointerUp, 12, 21, ButtonLeft, 0x02, 1, 0, 0},
      {EventWheel, 12, 21, ButtonNone, 0, 1, 0, 1},
      {EventWheel, 12, 21, ButtonNone, 0, 1, 0, -1},
      {EventWheel, 12, 21, ButtonNone, 0, 1, -1, 0},
      {EventWheel, 12, 21, ButtonNone, 0, 1, 1, 0},
      {EventPointerDown, 12, 21, ButtonRight, 0, 1, 0, 0},
      {EventPointerUp, 12, 21, ButtonRight, 0x08, 1, 0, 0},
  };
  std::vector<Event> seen;
  for (const Event& event : log.events) {
    // Focus events are no part of the pointer sequence and would shift the indexes compared below.
    if (event.Kind != EventFocusIn && event.Kind != EventFocusOut) seen.push_back(event);
  }
  // Fatal, because the loop indexes seen up to the expected size. The exact count is checked only
  // afterwards, so a wrong event is first reported by its index.
  ASSERT_GE(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    EXPECT_EQ(int{seen[i].Kind}, int{e.kind}) << "event " << i;
    EXPECT_EQ(seen[i].X, e.x) << "event " << i;
    EXPECT_EQ(seen[i].Y, e.y) << "event " << i;
    EXPECT_EQ(int{seen[i].Button}, int{e.button}) << "event " << i;
    EXPECT_EQ(seen[i].Buttons, e.buttons) << "event " << i;
    EXPECT_EQ(seen[i].Clicks, e.clicks) << "event " << i;
    EXPECT_EQ(seen[i].WheelX, e.wheelX) << "event " << i;
    EXPECT_EQ(seen[i].WheelY, e.wheelY) << "event " << i;
  }
  // Index 5 is the first wheel event, after enter, move, down, move and up.
  EXPECT_EQ(seen[5].RawButton, 4u);
  EXPECT_FALSE(seen[5].Precise);
  ASSERT_EQ(seen.size(), expected.size() + 1);
  EXPECT_EQ(seen.back().Kind, EventPointerLeave);
}

TEST_F(NativeEvents, KeysFollowShiftCapsLockAndNumLock) {
  const xcb_keycode_t a = keycodeOf(0x61);
  const xcb_keycode_t c = keycodeOf(0x63);
  const xcb_keycode_t keypad7 = keycodeOf(0xFFB7);
  ASSERT_NE(a, 0);
  ASSERT_NE(keypad7, 0);
  constexpr uint16_t shift = 0x1, lock = 0x2, control = 0x4, numLock = 0x10;  // Num_Lock on Mod2
  struct Case {
    const char* name;
    xcb_keycode_t code;
    uint16_t state;
    uint32_t sym;
    int32_t rune;
    Key key;
    Modifiers mods;
  };
  // Shift with caps lock still gives A; the two don't cancel. On the keypad they do: num lock
  // alone gives the digit 7, and shift with it gives Home with no rune. Num lock never appears in
  // mods here, and control keeps the keysym but yields no rune.
  const Case cases[] = {
      {"a", a, 0, 0x61, 'a', KeyNone, 0},
      {"shift a", a, shift, 0x41, 'A', KeyNone, ModShift},
      {"caps lock a", a, lock, 0x41, 'A', KeyNone, ModCapsLock},
      {"shift caps lock a", a, shift | lock, 0x41, 'A', KeyNone, ModShift | ModCapsLock},
      {"num lock keypad 7", keypad7, numLock, 0xFFB7, '7', KeyNone, 0},
      {"num lock shift keypad 7", keypad7, numLock | shift, 0xFF95, 0, KeyHome, ModShift},
      {"control c", c, control, 0x63, 0, KeyNone, ModControl},
  };
  xcb_timestamp_t time = 1000;
  for (const Case& k : cases) {
    log.events.clear();
    // Times rise with every event (1010, 1020, 1030 and so on), since a release and a press at the
    // same time are what an automatic repeat looks like.
    sendKey(true, k.code, k.state, time += 10);
    sendKey(false, k.code, k.state, time += 10);
    window->Pump(256);
    ASSERT_EQ(log.events.size(), 2u) << k.name;
    for (const Event& event : log.events) {
      EXPECT_EQ(event.RawKey, k.sym) << k.name;
      EXPECT_EQ(event.Rune, k.rune) << k.name;
      EXPECT_EQ(event.Key, k.key) << k.name;
      EXPECT_EQ(event.Mods, k.mods) << k.name;
      // RawState is the X state as sent, so it includes the num lock bit that Mods leaves out.
      EXPECT_EQ(event.RawState, k.state) << k.name;
      EXPECT_EQ(event.X11Keycode(), k.code) << k.name;
    }
    EXPECT_EQ(log.events[0].Kind, EventKeyDown) << k.name;
    EXPECT_EQ(log.events[1].Kind, EventKeyUp) << k.name;
  }
}

TEST_F(NativeEvents, FakeKeyboardInputReachesTheFocusedWindow) {
  // Faked keys go to whatever window has the focus, unlike those of sendKey, so the child must be
  // focused first.
  xcb_set_input_focus(conn, XCB_INPUT_FOCUS_PARENT, child, XCB_CURRENT_TIME);
  const xcb_keycode_t escape = keycodeOf(0xFF1B);
  fakeKey(escape, true);
  fakeKey(escape, false);
  window->Pump(256);
  ASSERT_EQ(log.of(EventFocusIn).size(), 1u);
  const auto downs = log.of(EventKeyDown);
  const auto ups = log.of(EventKeyUp);
  ASSERT_EQ(downs.size(), 1u);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(downs[0].Key, KeyEscape);
  EXPECT_EQ(ups[0].Key, KeyEscape);
}

TEST_F(NativeEvents, FocusChangesAndXEmbedMessages) {
  xcb_set_input_focus(conn, XCB_INPUT_FOCUS_PARENT, child, XCB_CURRENT_TIME);
  sync();
  xcb_set_input_focus(conn, XCB_INPUT_FOCUS_PARENT, parent, XCB_CURRENT_TIME);
  sync();
  window->Pump(256);
  EXPECT_EQ(log.of(EventFocusIn).size(), 1u);
  // Focus moving to the parent is a FocusOut with detail Ancestor.
  EXPECT_EQ(log.of(EventFocusOut).size(), 1u);

  log.events.clear();
  sendEmbed(4);  // focus in
  sendEmbed(5);  // focus out
  sendEmbed(2);  // window deactivate
  sendEmbed(1);  // window activate: ignored
  window->Pump(256);
  // Four messages, three events. The deactivate gives a second FocusOut although the message
  // before it already gave one.
  ASSERT_EQ(log.events.size(), 3u);
  EXPECT_EQ(log.events[0].Kind, EventFocusIn);
  EXPECT_EQ(log.events[1].Kind, EventFocusOut);
  EXPECT_EQ(log.events[2].Kind, EventFocusOut);
}

TEST_F(NativeEvents, FocusGoesToTheWindowOrThroughTheEmbedder) {
  window->Focus();
  settle(*window);
  auto focus = xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr);
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->focus, child);
  free(focus);

  sendEmbed(0, parent);  // embedded notify: the parent is our embedder
  window->Pump(256);
  // Empties the queue, so a client message found below must come from the second Focus call.
  takeEvents();
  window->Focus();
  settle(*window);
  bool asked = false;
  for (const auto& event : takeEvents()) {
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
    EXPECT_EQ(message->window, parent);
    EXPECT_EQ(message->type, atom("_XEMBED"));
    // In an XEmbed message the first value is the time and the second is the message code.
    EXPECT_EQ(message->data.data32[1], 3u);  // request focus
    asked = true;
  }
  // Without this the test would pass when no message came at all, as the checks in the loop would
  // not run.
  EXPECT_TRUE(asked);
}

TEST_F(NativeEvents, CaptureHoldsThePointerUntilReleased) {
  ASSERT_TRUE(window->Capture());
  // Tries to grab the pointer from the host's connection. A lost reply gives 255, which is no X
  // grab status and so fails either comparison.
  auto grab = [&] {
    auto reply = xcb_grab_pointer_reply(
        conn,
        xcb_grab_pointer(conn, 0, screen->root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    const uint8_t status = reply ? reply->status : 255;
    free(reply);
    return status;
  };
  EXPECT_EQ(grab(), XCB_GRAB_STATUS_ALREADY_GRABBED);
  window->ReleaseCapture();
  // The release travels on the window's connection and the next grab on the host's. The server
  // keeps no order between the two, so the release must have taken effect first.
  settle(*window);
  // This grab is kept on purpose: it is what makes the capture below fail, and it is given up at
  // the end.
  EXPECT_EQ(grab(), XCB_GRAB_STATUS_SUCCESS);
  // Now another client holds the pointer: our capture is refused.
  EXPECT_FALSE(window->Capture());
  xcb_ungrab_pointer(conn, XCB_CURRENT_TIME);
  sync();
}

TEST_F(NativeEvents, HandlerClosingTheWindowStopsThePump) {
  log.answer = [&](const Event&) {
    window->Close();
    return true;
  };
  sendKey(true, keycodeOf(0x61), 0, 10);
  sendKey(false, keycodeOf(0x61), 0, 11);
  // Both keys are queued before the pump, yet it handles one: the handler closes the window on the
  // press, and the release is never delivered.
  EXPECT_EQ(window->Pump(256), 1);
  EXPECT_EQ(log.events.size(), 1u);
  EXPECT_TRUE(window->Closed());
}

}  // namespace
}  // namespace corvan::native
