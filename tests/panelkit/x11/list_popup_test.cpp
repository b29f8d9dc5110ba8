// The drop-down list in a real pop-up window under Xvfb: it appears below the choice, holds
// the pointer and keyboard grabs while open, shows the painted list, takes its clicks through
// the owner's pump, and goes away with its owner or the panel's detach, leaving nothing behind.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "panelkit/support/panel_fixture.h"
#include "panelkit/x11/native_panel_window.h"

namespace corvan::panelkit::testing {
namespace {

template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* pointer) {
  return {pointer, &std::free};
}

class ListPopup : public PanelTest {
 public:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      const char* ci = std::getenv("CI");
      if (ci != nullptr && std::string(ci) == "true") FAIL() << "no X display under CI";
      GTEST_SKIP() << "no X display";
    }
    conn = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(conn), 0);
    screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    before = children();
    host = xcb_generate_id(conn);
    const uint32_t values[] = {0, 1};  // back pixel, override-redirect
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, host, screen->root, hostX, hostY, 400, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(conn, host);
    sync();

    PanelTest::SetUp();
    attachAt(1);
  }
  // Opens the native window and attaches the panel to it through the test Window at `scale`.
  void attachAt(double scale) {
    native::Options options;
    options.Size = {static_cast<int32_t>(320 * scale), static_cast<int32_t>(196 * scale)};
    options.Input = native::InputKeyboard;
    options.Handler = [this, scale](native::Window*, const native::Event& event) {
      native::Event logical = event;
      logical.X /= scale;
      logical.Y /= scale;
      return panel->Event(logical);
    };
    panel->Detach();
    adapter.reset();
    owner.reset();
    auto [opened, err] = native::Open("X11EmbedWindowID", host, options);
    ASSERT_FALSE(err) << err.Text();
    owner = std::move(opened);
    adapter = std::make_unique<NativePanelWindow>(*panel, *owner, scale);
    panel->Attach(*adapter);
  }
  // A button event sent by the test host straight to `target` at window pixel (x, y).
  void sendButton(xcb_window_t target, bool press, int16_t x, int16_t y) {
    xcb_button_press_event_t event{};
    event.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    event.detail = 1;
    event.root = screen->root;
    event.event = target;
    event.child = XCB_NONE;
    event.event_x = x;
    event.event_y = y;
    event.same_screen = 1;
    event.state = press ? 0 : XCB_BUTTON_MASK_1;
    xcb_send_event(conn, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    sync();
  }

  void TearDown() override {
    if (conn == nullptr) return;
    if (panel) panel->Detach();
    adapter.reset();
    owner.reset();
    xcb_destroy_window(conn, host);
    sync();
    EXPECT_TRUE(waitFor([&] { return children().size() <= before.size(); }))
        << children().size() << " top-level windows, " << before.size() << " before";
    xcb_disconnect(conn);
  }

  void sync() const { free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr)); }
  std::vector<xcb_window_t> children() const {
    auto reply = owned(xcb_query_tree_reply(conn, xcb_query_tree(conn, screen->root), nullptr));
    if (!reply) return {};
    const xcb_window_t* list = xcb_query_tree_children(reply.get());
    return {list, list + xcb_query_tree_children_length(reply.get())};
  }
  // Whether the test host can grab the pointer now (it releases the grab at once).
  bool pointerFree() {
    auto reply = owned(xcb_grab_pointer_reply(
        conn,
        xcb_grab_pointer(conn, 0, screen->root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
    const bool free = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    xcb_ungrab_pointer(conn, XCB_CURRENT_TIME);
    sync();
    return free;
  }
  bool windowExists(xcb_window_t id) const {
    xcb_generic_error_t* error = nullptr;
    auto reply =
        owned(xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, id), &error));
    free(error);
    return reply != nullptr;
  }
  static bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // The one top-level window that appeared since SetUp besides the host.
  xcb_window_t newTopLevel() const {
    xcb_window_t found = 0;
    for (xcb_window_t w : children()) {
      if (w != host && std::find(before.begin(), before.end(), w) == before.end()) found = w;
    }
    return found;
  }

  static constexpr int16_t hostX = 50;
  static constexpr int16_t hostY = 40;
  xcb_connection_t* conn = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_window_t host = 0;
  std::vector<xcb_window_t> before;
  std::unique_ptr<native::Window> owner;
  std::unique_ptr<NativePanelWindow> adapter;
};

TEST_F(ListPopup, AppearsBelowTheChoiceGrabsAndShowsTheList) {
  ASSERT_TRUE(pointerFree());
  down(100, 170);
  ASSERT_TRUE(panel->List().has_value());
  ASSERT_NE(adapter->Popup(), nullptr) << adapter->lastError.Text();
  adapter->Popup()->Alive();  // a round trip on the pop-up's connection
  const xcb_window_t popup = newTopLevel();
  ASSERT_NE(popup, 0u);

  auto geometry = owned(xcb_get_geometry_reply(conn, xcb_get_geometry(conn, popup), nullptr));
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(geometry->x, hostX + 80);
  EXPECT_EQ(geometry->y, hostY + 184);
  EXPECT_EQ(geometry->width, static_cast<uint16_t>(std::ceil(panel->List()->width)));
  EXPECT_EQ(geometry->height, 128);
  EXPECT_FALSE(pointerFree());
  EXPECT_FALSE(adapter->lastError) << adapter->lastError.Text();

  // The frame pixel is the border colour (#434348), stored as B, G, R on a 24-bit server.
  auto image = owned(xcb_get_image_reply(
      conn, xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, popup, 0, 0, 1, 1, ~0u), nullptr));
  ASSERT_NE(image, nullptr);
  const uint8_t* pixel = xcb_get_image_data(image.get());
  EXPECT_EQ(pixel[0], 0x48);
  EXPECT_EQ(pixel[1], 0x43);
  EXPECT_EQ(pixel[2], 0x43);

  // Escape reaches the list through the pop-up and closes it.
  native::Event escape;
  escape.Kind = native::EventKeyDown;
  escape.Key = native::KeyEscape;
  EXPECT_TRUE(panel->Event(escape));
  EXPECT_FALSE(panel->List().has_value());
  EXPECT_EQ(adapter->Popup(), nullptr);
  sync();
  EXPECT_TRUE(waitFor([&] { return !windowExists(popup); }));
  EXPECT_TRUE(waitFor([&] { return pointerFree(); }));
}

TEST_F(ListPopup, AtTwiceTheScaleClicksReachTheListInListUnits) {
  attachAt(2);
  registry->Get(algorithmID)->SetNormalized(0);
  down(100, 170);
  ASSERT_NE(adapter->Popup(), nullptr) << adapter->lastError.Text();
  adapter->Popup()->Alive();
  const xcb_window_t popup = newTopLevel();
  auto geometry = owned(xcb_get_geometry_reply(conn, xcb_get_geometry(conn, popup), nullptr));
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(geometry->x, hostX + 160);
  EXPECT_EQ(geometry->y, hostY + 368);
  EXPECT_EQ(geometry->height, 256);

  // Row 3 of the list spans list y 76 .. 100, so pixel y 2 * 88 lies in it.
  sendButton(popup, true, 60, 176);
  sendButton(popup, false, 62, 180);
  EXPECT_TRUE(waitFor([&] {
    owner->Pump(64);
    return !panel->List().has_value();
  }));
  EXPECT_DOUBLE_EQ(normalized(algorithmID), 0.75);
}

TEST_F(ListPopup, ClosesWithItsOwnerAndOnDetach) {
  down(100, 170);
  ASSERT_NE(adapter->Popup(), nullptr);
  adapter->Popup()->Alive();
  const xcb_window_t first = newTopLevel();
  ASSERT_NE(first, 0u);
  panel->Detach();
  EXPECT_EQ(adapter->Popup(), nullptr);
  EXPECT_TRUE(waitFor([&] { return !windowExists(first); }));

  panel->Attach(*adapter);
  later(1000);
  down(100, 170);
  ASSERT_NE(adapter->Popup(), nullptr);
  native::Window* popup = adapter->Popup();
  popup->Alive();
  const xcb_window_t second = newTopLevel();
  ASSERT_NE(second, 0u);
  owner->Close();
  EXPECT_TRUE(popup->Closed());
  EXPECT_TRUE(waitFor([&] { return !windowExists(second); }));
  EXPECT_TRUE(waitFor([&] { return pointerFree(); }));
}

}  // namespace
}  // namespace corvan::panelkit::testing
