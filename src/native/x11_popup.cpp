// Popup windows: override-redirect top-level windows on the owner's display that hold both
// grabs while open, placed so that they stay on the screen.
#include <algorithm>

#include "native/errors.h"
#include "native/x11_requests.h"
#include "native/x11_window.h"

namespace corvan::native {

namespace {
const Error errGrabFailed = Error::New("native: popup could not grab input");
}  // namespace

// Works out a position, creates the window hidden, then maps it and takes the grabs. Up to
// setBackend a failure is undone by hand; after it, handle->Close() does the work. A passive
// window is refused, as it selects no events.
Result<std::unique_ptr<Window>> x11Window::openPopup(Window* owner, const PopupOptions& options) {
  if (passive) return {nullptr, ErrUnsupported};
  if (dead || d->conn == nullptr) return {nullptr, ErrParentGone};
  xcb_connection_t* conn = d->conn;

  int32_t px = 0;
  int32_t py = 0;
  xcb_generic_error_t* rawError = nullptr;
  // The popup's parent is the root window, so both branches must end in root coordinates. The
  // pointer reply has them already; options.At is relative to this window and is translated.
  if (options.AtPointer) {
    XcbPtr<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(conn, xcb_query_pointer(conn, id), &rawError));
    XcbPtr<xcb_generic_error_t> error(rawError);
    // With neither reply nor error the connection is broken, and x11RequestError says so when
    // given null.
    if (!pointer) return {nullptr, x11RequestError("QueryPointer", error.get())};
    px = pointer->root_x;
    py = pointer->root_y;
  } else {
    auto cookie =
        xcb_translate_coordinates(conn, id, d->screen->root, static_cast<int16_t>(options.At.X),
                                  static_cast<int16_t>(options.At.Y));
    XcbPtr<xcb_translate_coordinates_reply_t> translated(
        xcb_translate_coordinates_reply(conn, cookie, &rawError));
    XcbPtr<xcb_generic_error_t> error(rawError);
    if (!translated) return {nullptr, x11RequestError("TranslateCoordinates", error.get())};
    px = translated->dst_x;
    py = translated->dst_y;
  }
  // On a screen 1920 wide, a popup of 300 asked for at 1800 moves to 1620. The max comes last, so
  // a popup wider than the screen starts at 0 and not at a negative position. The next line does
  // the same for the height.
  const int32_t x = std::max(0, std::min(px, d->screen->width_in_pixels - options.Size.Width));
  const int32_t y = std::max(0, std::min(py, d->screen->height_in_pixels - options.Size.Height));

  const xcb_window_t popupID = xcb_generate_id(conn);
  if (popupID == static_cast<xcb_window_t>(-1)) {
    return {nullptr, Error::New("native: X11 could not allocate a window id")};
  }
  auto handle = std::make_unique<Window>(options.Handler, owner);
  auto window = std::make_shared<x11Window>(d, handle.get(), popupID, 0, false, true);
  window->width = options.Size.Width;
  window->height = options.Size.Height;
  // A weak reference, so that an open popup does not keep its owner alive.
  window->ownerWindow = weak_from_this();

  // In the order of the mask bits: override-redirect, save-under, events, colormap. The colormap
  // is given because the visual may differ from the root's, and then the root's colormap cannot be
  // inherited.
  const uint32_t values[] = {1, 1, x11PopupEvents, d->colormap};
  auto create = xcb_create_window_checked(
      conn, d->depth, popupID, d->screen->root, static_cast<int16_t>(x), static_cast<int16_t>(y),
      static_cast<uint16_t>(options.Size.Width), static_cast<uint16_t>(options.Size.Height), 0,
      XCB_WINDOW_CLASS_INPUT_OUTPUT, d->visualID,
      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_SAVE_UNDER | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
  if (Error err = checkRequest(conn, create, "CreateWindow")) {
    // The handle has no backend yet and the server has no window. Marking both sides closed makes
    // a later close() return without destroying anything.
    handle->markClosed();
    window->closedBackend = true;
    return {nullptr, err};
  }
  d->windows[popupID] = window.get();
  handle->setBackend(window);
  if (!options.Title.empty()) {
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, popupID, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(options.Title.size()), options.Title.data());
  }
  if (Error err = window->createGraphicsContext()) {
    handle->Close();
    return {nullptr, err};
  }
  // An override-redirect window is not managed by the window manager, so it is raised here before
  // it appears.
  const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
  xcb_configure_window(conn, popupID, XCB_CONFIG_WINDOW_STACK_MODE, above);
  xcb_map_window(conn, popupID);

  // A grab needs a window that is viewable, so this follows the map request; being
  // override-redirect, the popup is mapped without the window manager stepping in. The 0 for owner
  // events sends pointer events to the popup even when the pointer is over another of our windows,
  // so it can see clicks outside itself.
  auto pointerCookie = xcb_grab_pointer(
      conn, 0, popupID,
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  auto keyboardCookie = xcb_grab_keyboard(conn, 0, popupID, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC);
  XcbPtr<xcb_grab_pointer_reply_t> pointerGrab(
      xcb_grab_pointer_reply(conn, pointerCookie, nullptr));
  XcbPtr<xcb_grab_keyboard_reply_t> keyboardGrab(
      xcb_grab_keyboard_reply(conn, keyboardCookie, nullptr));
  // Both grabs are required, and a lost reply counts as a refusal. Closing goes through
  // closePopup, which releases both, so one that succeeded does not stay behind.
  if (!pointerGrab || pointerGrab->status != XCB_GRAB_STATUS_SUCCESS || !keyboardGrab ||
      keyboardGrab->status != XCB_GRAB_STATUS_SUCCESS) {
    handle->Close();
    return {nullptr, errGrabFailed};
  }
  // Listed only once it is fully open. The list holds a plain pointer, as the caller owns the
  // handle; closePopup takes it out again.
  popups.push_back(handle.get());
  return {std::move(handle), {}};
}

// Called through close(), which lets it run once. Requests are sent only while the connection
// exists; the local lists are cleaned up in either case.
void x11Window::closePopup() {
  // Popups opened from this one go first, as they do with a main window; left open they
  // would keep the grabs and stay on the screen. A copy: each one leaves the list.
  const std::vector<Window*> open = popups;
  for (Window* child : open) {
    if (!child->Closed()) child->Close();
  }
  popups.clear();
  if (d->conn != nullptr) {
    xcb_ungrab_keyboard(d->conn, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(d->conn, XCB_CURRENT_TIME);
    xcb_destroy_window(d->conn, id);
    // The graphics context outlives its window; without this every popup opened and closed
    // would keep one on the server until the owner's connection closes.
    if (gc != 0) xcb_free_gc(d->conn, gc);
  }
  gc = 0;
  d->windows.erase(id);
  // If the owner is already gone, there is no list to leave.
  if (auto owner = ownerWindow.lock(); owner && w != nullptr) {
    auto& list = owner->popups;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
  }
  // The focus itself is not used. The server answers requests in order, so once the reply is here
  // the ungrabs and the destruction have been carried out.
  if (d->conn != nullptr) {
    XcbPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(d->conn, xcb_get_input_focus(d->conn), nullptr));
  }
  dead = true;
}

}  // namespace corvan::native
