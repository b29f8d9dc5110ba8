// Presentation of frames (image requests split to the server's request size, or the window
// background in passive mode), resizing, the liveness check and closing the main window.
#include <algorithm>

#include "native/errors.h"
#include "native/x11_requests.h"
#include "native/x11_window.h"

namespace corvan::native {

namespace {
const Error errRowTooWide = Error::New("native: X11 frame row exceeds request size");

// A passive window reports a vanished window as the parent being gone.
Error passiveFailure(x11Window& window, Error err) {
  if (err && isWindowGone(err)) {
    // From now on present and resize return ErrParentGone without asking the server.
    window.dead = true;
    return ErrParentGone;
  }
  return err;
}
}  // namespace

// Converts the image into frame, which is kept so that expose can draw it again without the
// handler. An active window sends it without waiting for errors; a passive one waits for each step
// in presentBackground.
Error x11Window::present(const RGBA& image) {
  if (dead || d->conn == nullptr) return ErrParentGone;
  const size_t stride = d->visual.Stride(width);
  if (passive && stride > d->maxRows) return errRowTooWide;
  const size_t length = stride * static_cast<size_t>(height);
  // The buffer is reused while the size stays the same. A new one holds zeros until Convert has
  // run, so it must not count as a frame.
  if (frame.size() != length) {
    frame.assign(length, 0);
    frameOK = false;
  }
  if (Error err = d->visual.Convert(frame, image, width, height, 0, height)) return err;
  if (passive) {
    // Stays false during the upload and becomes true only if each step succeeded.
    frameOK = false;
    Error err = presentBackground();
    frameOK = !err;
    return err;
  }
  frameOK = true;
  put(id, 0, height, nullptr);
  xcb_flush(d->conn);
  return {};
}

// Sends the rows from y0 up to, but not including, y1. With cookies the requests are checked and
// the caller must check each one; with null their errors are not awaited here.
void x11Window::put(xcb_drawable_t drawable, int32_t y0, int32_t y1,
                    std::vector<xcb_void_cookie_t>* cookies) {
  const size_t stride = d->visual.Stride(width);
  const int32_t rowsPerRequest = RowsPerImageRequest(d->maxRows, stride);
  // With 200 rows to a request, a frame of 450 goes out as 200, 200 and 50 rows, at y 0, 200 and
  // 400.
  for (int32_t y = y0; y < y1; y += rowsPerRequest) {
    const int32_t rows = std::min(rowsPerRequest, y1 - y);
    const uint8_t* data = frame.data() + static_cast<size_t>(y) * stride;
    const auto length = static_cast<uint32_t>(static_cast<size_t>(rows) * stride);
    const auto w16 = static_cast<uint16_t>(width);
    const auto h16 = static_cast<uint16_t>(rows);
    const auto y16 = static_cast<int16_t>(y);
    if (cookies != nullptr) {
      cookies->push_back(xcb_put_image_checked(d->conn, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc,
                                               w16, h16, 0, y16, 0, d->depth, length, data));
    } else {
      xcb_put_image(d->conn, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, w16, h16, 0, y16, 0, d->depth,
                    length, data);
    }
  }
}

// Shows the frame as the window's background, which the server repaints by itself, so no expose
// events are needed. Each step runs only if the ones before succeeded, but the pixmap is freed in
// either case once created.
Error x11Window::presentBackground() {
  xcb_connection_t* conn = d->conn;
  const xcb_pixmap_t pixmap = xcb_generate_id(conn);
  if (pixmap == static_cast<xcb_pixmap_t>(-1)) {
    return Error::New("native: X11 could not allocate a pixmap id");
  }
  auto create = xcb_create_pixmap_checked(conn, d->depth, pixmap, id, static_cast<uint16_t>(width),
                                          static_cast<uint16_t>(height));
  if (Error err = checkRequest(conn, create, "CreatePixmap")) return passiveFailure(*this, err);

  Error result;
  std::vector<xcb_void_cookie_t> cookies;
  put(pixmap, 0, height, &cookies);
  // Goes on after a failure, so that no checked request is left without its check; the first error
  // is the one returned.
  for (const auto& cookie : cookies) {
    Error err = checkRequest(conn, cookie, "PutImage");
    // Not passed through passiveFailure: these requests draw on the pixmap, so a bad drawable here
    // does not mean that the window is gone.
    if (err && !result) result = err;
  }
  if (!result) {
    const uint32_t background[] = {pixmap};
    result = passiveFailure(*this, checkRequest(conn,
                                                xcb_change_window_attributes_checked(
                                                    conn, id, XCB_CW_BACK_PIXMAP, background),
                                                "ChangeWindowAttributes"));
  }
  if (!result) {
    // This is where a passive window gets its new size; resize only records it. The picture is
    // already set by then, so the larger window does not show the old one.
    const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    result = passiveFailure(
        *this, checkRequest(conn, xcb_configure_window_checked(conn, id, x11SizeMask, size),
                            "ConfigureWindow"));
  }
  // Has no effect on a window that is already mapped, so it can run for each frame.
  if (!result) {
    result =
        passiveFailure(*this, checkRequest(conn, xcb_map_window_checked(conn, id), "MapWindow"));
  }
  if (!result) {
    // A width and height of 0 reach to the window's edges, so the whole window is repainted from
    // the new background.
    result = passiveFailure(
        *this, checkRequest(conn, xcb_clear_area_checked(conn, 0, id, 0, 0, 0, 0), "ClearArea"));
  }
  // The window keeps the pixmap's contents as its background; our reference is not needed.
  [[maybe_unused]] Error freed =
      checkRequest(conn, xcb_free_pixmap_checked(conn, pixmap), "FreePixmap");
  return result;
}

// The event is delivered even when the kept frame was drawn. It comes last because the handler may
// close the window.
void x11Window::expose() {
  if (frameOK && !dead && d->conn != nullptr) {
    put(id, 0, height, nullptr);
    xcb_flush(d->conn);
  }
  Event event;
  event.Kind = EventExpose;
  deliver(event);
}

Error x11Window::resize(native::Size size) {
  if (dead || d->conn == nullptr) return ErrParentGone;
  // Comes before the size comparison, so a vanished window is noticed even when the size has not
  // changed.
  if (passive) {
    auto cookie = xcb_get_window_attributes(d->conn, id);
    xcb_generic_error_t* rawError = nullptr;
    XcbPtr<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(d->conn, cookie, &rawError));
    XcbPtr<xcb_generic_error_t> error(rawError);
    if (!reply) return passiveFailure(*this, x11RequestError("GetWindowAttributes", error.get()));
  }
  if (size.Width == width && size.Height == height) return {};
  width = size.Width;
  height = size.Height;
  // The buffer still has the old size, while put computes rows from the new width and height.
  // Until the next present, expose must not send it.
  frameOK = false;
  if (!passive) {
    const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(d->conn, id, x11SizeMask, values);
    xcb_flush(d->conn);
  }
  return {};
}

// Asks the server and waits for the answer. A missing window only gives false; dead is not set.
bool x11Window::alive() {
  if (dead || d->conn == nullptr) return false;
  XcbPtr<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(d->conn, xcb_get_window_attributes(d->conn, id), nullptr));
  return reply != nullptr;
}

void x11Window::close() {
  if (closedBackend) return;
  // Set before the work starts, so that a second call made while closing returns at once.
  closedBackend = true;
  if (popup) {
    closePopup();
  } else {
    closeMain();
  }
}

// Popups use this window's connection, so they must be closed before it goes.
void x11Window::closeMain() {
  // A copy: closing a popup removes it from the list.
  const std::vector<Window*> open = popups;
  for (Window* child : open) {
    if (!child->Closed()) child->Close();
  }
  popups.clear();
  if (!dead && d->conn != nullptr) {
    if (passive) {
      // The window may have vanished with its parent, so a failure is expected and ignored. The
      // check still waits until the server has handled the request.
      [[maybe_unused]] Error err =
          checkRequest(d->conn, xcb_destroy_window_checked(d->conn, id), "DestroyWindow");
    } else {
      xcb_destroy_window(d->conn, id);
      // The reply comes after the destruction has been carried out by the server.
      XcbPtr<xcb_get_input_focus_reply_t> focus(
          xcb_get_input_focus_reply(d->conn, xcb_get_input_focus(d->conn), nullptr));
    }
  }
  d->windows.erase(id);
  dead = true;
  // Last, since the steps above still send requests. A popup window object that outlives this
  // finds d->conn null.
  d->closeConnection();
}

}  // namespace corvan::native
