// Popup windows: placement kept on the screen, both grabs held while open, clicks anywhere
// reaching the popup through the owner's pump, a failed grab leaving nothing behind, and
// popups closing with their owner.
#include <gtest/gtest.h>
#include <xcb/res.h>

#include <algorithm>

#include "x11_fixture.h"

namespace corvan::native {
namespace {

// Opens popups from an embedded window on a real X server and watches them through the test's own
// connection. SetUp opens the owner and records the root's children, so newTopLevels finds popups
// by difference. grabStatus tries to take a grab itself, which is refused while a popup holds it.
// A probe that succeeds leaves the test holding the grab, so tests release both before the next
// popup opens or the test ends.
class NativePopup : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    // A skip or fatal failure in the base SetUp does not stop this function by itself, and the
    // rest needs the fixture ready.
    if (IsSkipped() || HasFatalFailure()) return;
    Options o;
    o.Size = {200, 150};
    o.Input = InputKeyboard;
    window = open(o);
    ASSERT_NE(window, nullptr);
    // The list is taken with the owner already open, so only windows created later count as new.
    rootChildren = children(screen->root);
  }
  void TearDown() override {
    // The owner lives inside the fixture's parent window, so it goes before the fixture is torn
    // down.
    window.reset();
    X11Test::TearDown();
  }

  // The top-level windows that appeared since SetUp.
  std::vector<xcb_window_t> newTopLevels() {
    std::vector<xcb_window_t> added;
    for (xcb_window_t w : children(screen->root)) {
      if (std::find(rootChildren.begin(), rootChildren.end(), w) == rootChildren.end()) {
        added.push_back(w);
      }
    }
    return added;
  }
  // Asks the server for an active pointer or keyboard grab and returns its answer, or 255 when
  // there is no reply. On success the test holds the grab, and the caller must release it or the
  // next popup will fail to open.
  uint8_t grabStatus(bool keyboard) {
    uint8_t status = 255;
    if (keyboard) {
      auto reply =
          xcb_grab_keyboard_reply(conn,
                                  xcb_grab_keyboard(conn, 0, screen->root, XCB_CURRENT_TIME,
                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                  nullptr);
      if (reply) status = reply->status;
      free(reply);
    } else {
      auto reply = xcb_grab_pointer_reply(
          conn,
          xcb_grab_pointer(conn, 0, screen->root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                           XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
          nullptr);
      if (reply) status = reply->status;
      free(reply);
    }
    return status;
  }

  // Resources of `type` that the client owning `resource` holds on the server.
  uint32_t resourcesOf(xcb_window_t resource, const char* type) {
    const xcb_atom_t wanted = atom(type);
    auto* reply = xcb_res_query_client_resources_reply(
        conn, xcb_res_query_client_resources(conn, resource), nullptr);
    // EXPECT only records the failure and carries on, so the null reply is checked again before it
    // is read.
    EXPECT_NE(reply, nullptr) << "X-Resource QueryClientResources";
    uint32_t count = 0;
    if (reply == nullptr) return count;
    for (auto it = xcb_res_query_client_resources_types_iterator(reply); it.rem != 0;
         xcb_res_type_next(&it)) {
      // The server lists one count per resource type; a type that is not listed leaves the count
      // at 0.
      if (it.data->resource_type == wanted) count = it.data->count;
    }
    free(reply);
    return count;
  }

  std::unique_ptr<Window> window;
  std::vector<xcb_window_t> rootChildren;
};

TEST_F(NativePopup, PlacementStaysOnTheScreen) {
  struct Case {
    Point at;
    bool atPointer;
    Point expected;
  };
  // The furthest position at which a 200 by 150 popup still fits: on a screen 1024 wide, x stops
  // at 824.
  const int32_t maxX = screen->width_in_pixels - 200;
  const int32_t maxY = screen->height_in_pixels - 150;
  // Only the atPointer case uses this position; the others are placed relative to the owner's
  // corner.
  fakeMotion(300, 250);
  const Case cases[] = {
      {{10, 20}, false, {parentX + 10, parentY + 20}},
      {{5000, 5000}, false, {maxX, maxY}},
      {{-500, 30}, false, {0, parentY + 30}},
      {{0, -1000}, false, {parentX, 0}},
      {{0, 0}, true, {300, 250}},
  };
  for (const Case& c : cases) {
    auto [popup, err] = window->OpenPopup(PopupOptions{c.at, c.atPointer, {200, 150}, "list", {}});
    ASSERT_FALSE(err) << err.Text();
    const auto added = newTopLevels();
    ASSERT_EQ(added.size(), 1u);
    auto geometry = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, added[0]), nullptr);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ((Point{geometry->x, geometry->y}), c.expected) << c.at.X << "," << c.at.Y;
    EXPECT_EQ(geometry->width, 200);
    free(geometry);
    EXPECT_EQ(property(added[0], XCB_ATOM_WM_NAME), "list");
    // Each round expects exactly one new window, so Close must have removed this one on the server
    // by the time it returns.
    popup->Close();
    EXPECT_TRUE(newTopLevels().empty());
  }
}

TEST_F(NativePopup, HoldsBothGrabsAndGetsClicksFromAnywhere) {
  EventLog log;
  auto [popup, err] =
      window->OpenPopup(PopupOptions{{20, 10}, false, {120, 80}, "", log.handler()});
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(grabStatus(false), XCB_GRAB_STATUS_ALREADY_GRABBED);
  EXPECT_EQ(grabStatus(true), XCB_GRAB_STATUS_ALREADY_GRABBED);
  EXPECT_EQ(popup->Pump(256), 0);  // popups are driven by their owner's pump

  // A click far outside the popup (at root 5, 7; the popup is at 120, 110).
  fakeMotion(5, 7);
  fakeButton(1, true);
  fakeButton(1, false);
  window->Pump(256);
  const auto downs = log.of(EventPointerDown);
  ASSERT_EQ(downs.size(), 1u);
  // Coordinates are relative to the popup even outside it. With the popup at (120, 110), the click
  // at (5, 7) arrives as (-115, -103).
  EXPECT_EQ(downs[0].X, 5 - (parentX + 20));
  EXPECT_EQ(downs[0].Y, 7 - (parentY + 10));
  EXPECT_EQ(log.of(EventPointerUp).size(), 1u);

  popup->Close();
  EXPECT_EQ(grabStatus(false), XCB_GRAB_STATUS_SUCCESS);
  EXPECT_EQ(grabStatus(true), XCB_GRAB_STATUS_SUCCESS);
  // The two successful probes above now hold the grabs, so they are given back.
  xcb_ungrab_pointer(conn, XCB_CURRENT_TIME);
  xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
  sync();
}

TEST_F(NativePopup, FailedGrabLeavesNoWindow) {
  for (bool keyboard : {false, true}) {
    // The test holds the pointer in the first round and the keyboard in the second, so either
    // refusal alone must make OpenPopup fail.
    ASSERT_EQ(grabStatus(keyboard), XCB_GRAB_STATUS_SUCCESS);
    auto [popup, err] = window->OpenPopup(PopupOptions{{0, 0}, false, {50, 50}, "", {}});
    EXPECT_EQ(popup, nullptr);
    EXPECT_EQ(err.Text(), "native: popup could not grab input");
    EXPECT_TRUE(newTopLevels().empty());
    xcb_ungrab_pointer(conn, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
    sync();
  }
  // The failed popups left their grabs behind neither: a new one opens.
  auto [popup, err] = window->OpenPopup(PopupOptions{{0, 0}, false, {50, 50}, "", {}});
  EXPECT_FALSE(err) << err.Text();
}

TEST_F(NativePopup, ClosedPopupsKeepNoGraphicsContextsOrWindows) {
  // The child's id serves as a handle to the client that created it, so the counts are those of
  // the window's connection, not the test's.
  const xcb_window_t child = children(parent).at(0);
  settle(*window);
  const uint32_t contexts = resourcesOf(child, "GC");
  const uint32_t windows = resourcesOf(child, "WINDOW");
  // Without this, a query that found nothing would compare 0 with 0 and pass.
  ASSERT_GT(contexts, 0u);
  // Three rounds make a leak add up: one context kept per popup would leave the count 3 higher.
  for (int i = 0; i < 3; ++i) {
    auto [popup, err] = window->OpenPopup(PopupOptions{{0, 0}, false, {50, 50}, "", {}});
    ASSERT_FALSE(err) << err.Text();
    popup->Close();
  }
  settle(*window);
  EXPECT_EQ(resourcesOf(child, "GC"), contexts);
  EXPECT_EQ(resourcesOf(child, "WINDOW"), windows);
}

TEST_F(NativePopup, ClosingAPopupClosesThePopupsOpenedFromIt) {
  auto [outer, outerErr] = window->OpenPopup(PopupOptions{{0, 0}, false, {80, 60}, "", {}});
  ASSERT_FALSE(outerErr) << outerErr.Text();
  auto [inner, innerErr] = outer->OpenPopup(PopupOptions{{10, 10}, false, {50, 40}, "", {}});
  ASSERT_FALSE(innerErr) << innerErr.Text();
  ASSERT_EQ(newTopLevels().size(), 2u);
  outer->Close();
  // The test still owns the inner handle, so it can be asked after its popup was closed by the
  // outer one.
  EXPECT_TRUE(inner->Closed());
  settle(*window);
  EXPECT_TRUE(newTopLevels().empty());
  EXPECT_EQ(grabStatus(false), XCB_GRAB_STATUS_SUCCESS);
  EXPECT_EQ(grabStatus(true), XCB_GRAB_STATUS_SUCCESS);
  xcb_ungrab_pointer(conn, XCB_CURRENT_TIME);
  xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
  sync();
}

TEST_F(NativePopup, ClosingTheOwnerClosesItsPopups) {
  auto first = window->OpenPopup(PopupOptions{{0, 0}, false, {50, 50}, "", {}});
  ASSERT_FALSE(first.err);
  // The first popup is closed by hand, so the owner's Close below meets one popup already closed
  // and one still open.
  first.value->Close();
  auto second = window->OpenPopup(PopupOptions{{0, 0}, false, {60, 40}, "", {}});
  ASSERT_FALSE(second.err);
  EXPECT_EQ(window->OpenPopup(PopupOptions{{0, 0}, false, {0, 40}, "", {}}).err.Text(),
            "native: invalid popup size");
  window->Close();
  EXPECT_TRUE(second.value->Closed());
  EXPECT_TRUE(newTopLevels().empty());
  EXPECT_EQ(grabStatus(false), XCB_GRAB_STATUS_SUCCESS);
  xcb_ungrab_pointer(conn, XCB_CURRENT_TIME);
  // A popup handle outliving its owner stays closed and harmless.
  EXPECT_EQ(second.value->Size(), (Size{0, 0}));
  second.value.reset();
  first.value.reset();
}

}  // namespace
}  // namespace corvan::native
