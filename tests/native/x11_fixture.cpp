// The X11 test host: connection, parent windows, read-back helpers and the leak check.
#include "x11_fixture.h"

#include <xcb/res.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "native/window.h"

namespace corvan::native {

namespace {
// XCB hands out replies and errors as malloc'ed blocks that the caller must free. A null pointer
// is fine here, since unique_ptr then skips the deleter.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* pointer) {
  return {pointer, &std::free};
}

// Decides whether a missing display fails a test or skips it. Only the exact value "true" counts;
// CI=1 does not.
bool ciRun() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}
}  // namespace

// Returns copies in delivery order, so events logged later do not show up in the result.
std::vector<Event> EventLog::of(EventKind kind) const {
  std::vector<Event> found;
  for (const Event& event : events) {
    if (event.Kind == kind) found.push_back(event);
  }
  return found;
}

void X11Test::SetUp() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    if (ciRun()) FAIL() << "no X display under CI";
    GTEST_SKIP() << "no X display";
  }
  int screenNumber = 0;
  int failure = 0;
  // A busy server may turn a connection away for a moment; try a few times.
  for (int attempt = 0; attempt < 20; ++attempt) {
    // The null name makes XCB read DISPLAY itself, and screenNumber comes from it: ":0.1" gives 1.
    conn = xcb_connect(nullptr, &screenNumber);
    failure = xcb_connection_has_error(conn);
    if (failure == 0) break;
    // xcb_connect returns an object even on failure, and it must be released. With conn back at
    // null, the check after the loop sees that every attempt failed, and TearDown returns early.
    xcb_disconnect(conn);
    conn = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (conn == nullptr) {
    if (ciRun()) FAIL() << "cannot connect to the X display under CI: " << failure;
    GTEST_SKIP() << "cannot connect to the X display: " << failure;
  }
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(conn));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&roots);
  screen = roots.data;
  // Both baselines are taken before the parent exists, so the checks in TearDown hold only once
  // the parent is gone too. The client count includes this connection, both here and there.
  clientsBefore = clientCount();
  rootChildrenBefore = children(screen->root).size();
  parent = makeParent(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

void X11Test::TearDown() {
  // GoogleTest runs TearDown even when SetUp failed or skipped.
  if (conn == nullptr) return;
  if (parent != 0) xcb_destroy_window(conn, parent);
  xcb_ungrab_pointer(conn, XCB_CURRENT_TIME);
  xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
  sync();
  // The server notices a closed connection (and destroys its windows) on its own schedule,
  // so wait for it. At most as many as before: a peer of an earlier test may still have been
  // on its way out when we counted.
  EXPECT_TRUE(waitUntil([&] { return clientCount() <= clientsBefore; }))
      << clientCount() << " clients, " << clientsBefore << " before";
  EXPECT_TRUE(waitUntil([&] { return children(screen->root).size() <= rootChildrenBefore; }))
      << children(screen->root).size() << " top-level windows, " << rootChildrenBefore << " before";
  // Comes last because the counts above are asked over this connection.
  xcb_disconnect(conn);
  conn = nullptr;
}

xcb_window_t X11Test::makeParent(uint32_t eventMask, uint8_t depth, xcb_visualid_t visual,
                                 xcb_colormap_t colormap) {
  const xcb_window_t window = xcb_generate_id(conn);
  // The server reads the values in ascending order of their mask bits, not in the order the mask
  // is written. The colormap bit is higher than these four, so appending its value keeps the
  // order. Override-redirect keeps a window manager from moving or reparenting the window, and the
  // explicit border pixel is needed when the depth differs from the root's.
  std::vector<uint32_t> values = {0, 0, 1, eventMask};  // back, border, override-redirect
  uint32_t mask =
      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
  if (colormap != 0) {
    values.push_back(colormap);
    mask |= XCB_CW_COLORMAP;
  }
  auto cookie =
      xcb_create_window_checked(conn, depth, window, screen->root, parentX, parentY, parentWidth,
                                parentHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                                visual == 0 ? XCB_COPY_FROM_PARENT : visual, mask, values.data());
  auto error = owned(xcb_request_check(conn, cookie));
  EXPECT_EQ(error, nullptr) << "parent window";
  xcb_map_window(conn, window);
  sync();
  return window;
}

std::unique_ptr<Window> X11Test::open(Options options, xcb_window_t parentWindow) {
  // A failed Open is recorded without ending the test, so the caller still gets whatever window
  // came back.
  auto [window, err] = Open("X11EmbedWindowID", parentWindow == 0 ? parent : parentWindow, options);
  EXPECT_FALSE(err) << err.Text();
  sync();
  // A structured binding is not moved implicitly on return, and a unique_ptr cannot be copied.
  return std::move(window);
}

// The server handles one connection's requests in order, so once this reply arrives all earlier
// requests have been carried out and the events they caused for this connection have been
// received.
void X11Test::sync() const {
  free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
}

// The condition is tested before the deadline and before the first step, so a condition that
// already holds runs no step. The deadline is checked only between rounds: a step that blocks can
// overrun the five seconds.
bool X11Test::waitUntil(const std::function<bool()>& done, const std::function<void()>& step) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (step) step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::vector<xcb_window_t> X11Test::children(xcb_window_t window) const {
  auto reply = owned(xcb_query_tree_reply(conn, xcb_query_tree(conn, window), nullptr));
  if (!reply) return {};
  const xcb_window_t* list = xcb_query_tree_children(reply.get());
  // The list points into the reply, so it is copied out before the reply is freed.
  return {list, list + xcb_query_tree_children_length(reply.get())};
}

int X11Test::clientCount() const {
  auto reply = owned(xcb_res_query_clients_reply(conn, xcb_res_query_clients(conn), nullptr));
  EXPECT_NE(reply, nullptr) << "X-Resource QueryClients";
  return reply ? static_cast<int>(reply->num_clients) : -1;
}

std::vector<uint8_t> X11Test::pixelAt(xcb_window_t window, int x, int y) const {
  auto reply = owned(xcb_get_image_reply(
      conn,
      xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), 1, 1, ~0u),
      nullptr));
  if (!reply) return {};
  const uint8_t* data = xcb_get_image_data(reply.get());
  return {data, data + xcb_get_image_data_length(reply.get())};
}

std::string X11Test::property(xcb_window_t window, xcb_atom_t name, xcb_atom_t* type) const {
  // The first 0 leaves the property in place after reading. The length limit counts 32-bit units,
  // so 1 << 20 allows 4 MiB. A property that does not exist still yields a reply, with type 0 and
  // no data.
  auto reply = owned(xcb_get_property_reply(
      conn, xcb_get_property(conn, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
      nullptr));
  if (!reply) return {};
  if (type != nullptr) *type = reply->type;
  const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return {data, data + xcb_get_property_value_length(reply.get())};  // in bytes
}

// The 0 for only-if-exists creates an unknown atom, so a result of 0 means the request failed.
xcb_atom_t X11Test::atom(const char* name) const {
  auto reply = owned(xcb_intern_atom_reply(
      conn, xcb_intern_atom(conn, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : 0;
}

// Combines the selections of all clients on the window, so it also shows what another connection
// selected.
uint32_t X11Test::allEventMasks(xcb_window_t window) const {
  auto reply = owned(
      xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, window), nullptr));
  return reply ? reply->all_event_masks : 0;
}

xcb_keycode_t X11Test::keycodeOf(uint32_t sym) const {
  const xcb_setup_t* setup = xcb_get_setup(conn);
  const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  auto reply = owned(xcb_get_keyboard_mapping_reply(
      conn, xcb_get_keyboard_mapping(conn, setup->min_keycode, count), nullptr));
  if (!reply) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
  const int length = xcb_get_keyboard_mapping_keysyms_length(reply.get());
  for (int i = 0; i < length; ++i) {
    if (syms[i] == sym) {
      // The table is flat, with keysyms_per_keycode entries for each key. With a lowest keycode of
      // 8 and 7 entries per key, index 16 gives 8 + 16 / 7 = 10. The column is dropped, so a
      // symbol that needs Shift yields the bare key.
      return static_cast<xcb_keycode_t>(setup->min_keycode + i / reply->keysyms_per_keycode);
    }
  }
  return 0;
}

std::vector<std::shared_ptr<xcb_generic_event_t>> X11Test::takeEvents() {
  // Without the round trip, events caused by requests just sent might not have arrived yet, and
  // the loop would stop too early.
  sync();
  std::vector<std::shared_ptr<xcb_generic_event_t>> events;
  while (xcb_generic_event_t* event = xcb_poll_for_event(conn)) {
    // Errors of unchecked requests come through the same queue, with response_type 0.
    events.emplace_back(event, &std::free);
  }
  return events;
}

void X11Test::sendKeyTo(xcb_window_t window, bool press, xcb_keycode_t code, uint16_t state,
                        xcb_timestamp_t time) {
  xcb_key_press_event_t event{};
  event.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
  event.detail = code;
  event.time = time;
  event.root = screen->root;
  event.event = window;
  event.event_x = 5;
  event.event_y = 6;
  event.state = state;
  event.same_screen = 1;
  // Without propagation the event reaches only clients that selected this mask on this very
  // window. The server sets the top bit of response_type on sent events.
  xcb_send_event(conn, 0, window, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                 reinterpret_cast<const char*>(&event));
  sync();
}

void X11Test::sendEmbedTo(xcb_window_t window, uint32_t message, uint32_t detail3) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom("_XEMBED");
  event.data.data32[1] = message;
  event.data.data32[3] = detail3;
  // An empty mask delivers the message to the client that created the window, whatever it
  // selected. The data slots not set above stay 0, which in the first slot means the current time.
  xcb_send_event(conn, 0, window, 0, reinterpret_cast<const char*>(&event));
  sync();
}

void X11Test::fakeMotion(int16_t rootX, int16_t rootY) {
  // Detail 0 makes the coordinates absolute on the root window.
  xcb_test_fake_input(conn, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, rootX, rootY, 0);
  sync();
}

// The click lands wherever the pointer is, because the coordinates are ignored for buttons; call
// fakeMotion first to aim it.
void X11Test::fakeButton(uint8_t button, bool press) {
  xcb_test_fake_input(conn, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME,
                      screen->root, 0, 0, 0);
  sync();
}

// The key goes through the server's normal focus handling, unlike sendKeyTo. A press stays down on
// the server until its release is sent.
void X11Test::fakeKey(xcb_keycode_t code, bool press) {
  xcb_test_fake_input(conn, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME,
                      screen->root, 0, 0, 0);
  sync();
}

}  // namespace corvan::native
