// Copying from a window (through the process-wide clipboard owner) and pasting into it
// through a requestor window, with the STRING fallback for owners that refuse UTF-8.
#include "native/errors.h"
#include "native/text_encoding.h"
#include "native/x11_requests.h"
#include "native/x11_window.h"

namespace corvan::native {

namespace {
const Error errClipboardText = Error::New("native: clipboard text empty or too long");
// GetProperty length in four-byte units: exactly the largest text we accept.
constexpr uint32_t pasteLengthUnits = maxClipboardBytes / 4;

// With nothing but Kind set, this is the answer for a failed paste; receiveClipboard adds Text and
// Ok when it has read the text.
Event clipboardEvent() {
  Event event;
  event.Kind = EventClipboard;
  return event;
}
}  // namespace

// A text of exactly maxClipboardBytes is still accepted. A dead window gives the same error as a
// bad text.
Error x11Window::setClipboardText(std::string_view text) {
  if (passive) return ErrUnsupported;
  if (dead || text.empty() || text.size() > maxClipboardBytes) return errClipboardText;
  return setX11Clipboard(text);
}

// Can be called with no paste pending. A pasteTarget of 0 makes receiveClipboard ignore an answer
// that arrives late.
void x11Window::endPaste() {
  if (pasteRequestor != 0 && d->conn != nullptr) {
    xcb_destroy_window(d->conn, pasteRequestor);
    xcb_flush(d->conn);
  }
  pasteRequestor = 0;
  pasteTarget = 0;
}

// Only starts the paste; the text comes later through receiveClipboard. Failures met here are
// delivered as an event at once, except in passive mode, which stays silent.
void x11Window::requestClipboardText() {
  if (passive) return;
  if (dead || d->conn == nullptr) {
    deliver(clipboardEvent());
    return;
  }
  // A new request replaces a pending one, for which no event is delivered.
  endPaste();
  xcb_connection_t* conn = d->conn;
  const xcb_window_t requestor = xcb_generate_id(conn);
  if (requestor == static_cast<xcb_window_t>(-1)) {
    deliver(clipboardEvent());
    return;
  }
  const uint32_t values[] = {0, 0};
  // Never mapped: the window exists only to receive the property. The zero depth and visual are
  // copied from the parent.
  auto create = xcb_create_window_checked(conn, 0, requestor, id, 0, 0, 1, 1, 0,
                                          XCB_WINDOW_CLASS_INPUT_OUTPUT, 0,
                                          XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL, values);
  if (checkRequest(conn, create, "CreateWindow")) {
    deliver(clipboardEvent());
    return;
  }
  pasteRequestor = requestor;
  pasteTarget = d->atoms.utf8;
  xcb_convert_selection(conn, requestor, d->atoms.clipboard, d->atoms.utf8, d->atoms.paste,
                        XCB_CURRENT_TIME);
  xcb_flush(conn);
}

void x11Window::receiveClipboard(const xcb_selection_notify_event_t& xevent) {
  if (pasteTarget == 0 || xevent.selection != d->atoms.clipboard || xevent.target != pasteTarget) {
    return;
  }
  xcb_connection_t* conn = d->conn;
  if (conn == nullptr) return;
  // The owner refused UTF-8, so ask once more for STRING. As pasteTarget changes too, a second
  // refusal does not enter this branch and ends as a failed paste.
  if (xevent.property == XCB_NONE && xevent.target == d->atoms.utf8) {
    pasteTarget = XCB_ATOM_STRING;
    xcb_convert_selection(conn, pasteRequestor, d->atoms.clipboard, XCB_ATOM_STRING, d->atoms.paste,
                          XCB_CURRENT_TIME);
    xcb_flush(conn);
    return;
  }
  Event event = clipboardEvent();
  // A refusal carries property 0, which would equal a paste atom that could not be interned; the
  // second test keeps the two apart.
  if (xevent.property == d->atoms.paste && d->atoms.paste != 0) {
    auto cookie = xcb_get_property(conn, 1, pasteRequestor, d->atoms.paste,
                                   XCB_GET_PROPERTY_TYPE_ANY, 0, pasteLengthUnits);
    XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(conn, cookie, nullptr));
    // Bytes left over mean the text is longer than the limit; it counts as failed and is not cut.
    // An owner that sends in pieces answers with another type and fails too.
    if (reply && reply->type == pasteTarget && reply->format == 8 && reply->bytes_after == 0) {
      const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
      const int length = xcb_get_property_value_length(reply.get());
      std::string_view data(bytes, static_cast<size_t>(length > 0 ? length : 0));
      // STRING is Latin-1: the byte 0xE9 becomes 0xC3 0xA9.
      event.Text = pasteTarget == XCB_ATOM_STRING ? latin1ToUTF8(data) : std::string(data);
      event.Ok = true;
    }
  }
  // Before deliver, because the handler may start a new paste, which endPaste would otherwise
  // cancel.
  endPaste();
  deliver(event);
}

}  // namespace corvan::native
