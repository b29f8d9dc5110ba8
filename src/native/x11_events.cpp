// The event pump: one round trip, then the queued events, each translated into an Event and
// delivered to the window it belongs to (the main window or one of its popups).
#include "native/x11_requests.h"
#include "native/x11_window.h"

namespace corvan::native {

namespace {
// Reads X events from a display connection and routes them by window id to the x11Window
// concerned, which turns them into Events. Control runs from pump to handleX11Event, which looks
// up the target in the display's window map, then to that window's own method and through deliver
// to the Window's handler. A handler may close windows or end the connection midway, so the pump
// holds shared pointers and checks its state again before the next event. capture, releaseCapture
// and focus work in the other direction and send requests to the server.
constexpr uint32_t embedEmbeddedNotify = 0;
constexpr uint32_t embedWindowDeactivate = 2;
constexpr uint32_t embedFocusIn = 4;
constexpr uint32_t embedFocusOut = 5;
constexpr uint32_t embedRequestFocus = 3;
constexpr uint8_t notifyNormal = XCB_NOTIFY_MODE_NORMAL;
constexpr uint8_t detailInferior = XCB_NOTIFY_DETAIL_INFERIOR;
constexpr uint8_t detailPointer = XCB_NOTIFY_DETAIL_POINTER;

// Null for an id no longer in the map, as with events still queued after destroyed has erased the
// window.
x11Window* windowOf(x11Display& d, xcb_window_t id) {
  auto found = d.windows.find(id);
  return found == d.windows.end() ? nullptr : found->second;
}

Event pointerEvent(EventKind kind, int16_t x, int16_t y, uint16_t state) {
  Event event;
  event.Kind = kind;
  event.X = x;
  event.Y = y;
  event.Buttons = x11Buttons(state);
  event.Mods = x11Modifiers(state);
  event.RawState = state;
  return event;
}
}  // namespace

int x11Window::pump(int limit) {
  // A popup takes nothing itself; its events are routed by the main window's pump.
  if (popup || passive || d->conn == nullptr) return 0;
  // Held for the whole pump: a handler may close (and its owner drop) this window.
  const std::shared_ptr<x11Window> self = shared_from_this();
  const std::shared_ptr<x11Display> display = d;
  // The reply comes after every event the server generated before it.
  XcbPtr<xcb_get_input_focus_reply_t> focus(
      xcb_get_input_focus_reply(display->conn, xcb_get_input_focus(display->conn), nullptr));
  int taken = 0;
  // The connection and closedBackend are read again on each turn because the last handler may have
  // changed them. Events beyond the limit stay queued for a later pump; a limit of 0 still makes
  // the round trip but handles nothing.
  while (taken < limit && display->conn != nullptr && !closedBackend) {
    XcbPtr<xcb_generic_event_t> event(xcb_poll_for_event(display->conn));
    if (!event) break;
    // Counts events that lead to no Event too, so the result says how many were read, not how many
    // reached a handler.
    ++taken;
    handleX11Event(*display, event.get());
  }
  return taken;
}

int x11Window::descriptor() {
  if (popup || passive || closedBackend || d->conn == nullptr) return -1;
  return xcb_get_file_descriptor(d->conn);
}

void handleX11Event(x11Display& d, xcb_generic_event_t* raw) {
  // The top bit marks events sent by another client with SendEvent; masking it lets them take the
  // same path. A client message sent that way arrives as 161 and becomes 33.
  const uint8_t type = raw->response_type & 0x7F;
  if (type == 0) return;  // an error of an earlier unchecked request
  // Every call below may run a handler that closes windows; keep the target alive.
  auto target = [&](xcb_window_t id) -> std::shared_ptr<x11Window> {
    x11Window* window = windowOf(d, id);
    return window ? window->shared_from_this() : nullptr;
  };
  switch (type) {
    case XCB_EXPOSE: {
      const auto* event = reinterpret_cast<xcb_expose_event_t*>(raw);
      // The count says how many expose events still follow: of three arriving with 2, 1 and 0, the
      // last alone triggers a redraw.
      if (event->count != 0) return;
      if (auto window = target(event->window)) window->expose();
      return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto* event = reinterpret_cast<xcb_button_press_event_t*>(raw);
      if (auto window = target(event->event)) window->button(type == XCB_BUTTON_PRESS, *event);
      return;
    }
    case XCB_MOTION_NOTIFY: {
      const auto* event = reinterpret_cast<xcb_motion_notify_event_t*>(raw);
      if (auto window = target(event->event)) window->motion(*event);
      return;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
      const auto* event = reinterpret_cast<xcb_enter_notify_event_t*>(raw);
      if (auto window = target(event->event)) window->crossing(type == XCB_ENTER_NOTIFY, *event);
      return;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      const auto* event = reinterpret_cast<xcb_key_press_event_t*>(raw);
      if (auto window = target(event->event)) window->key(type == XCB_KEY_PRESS, *event);
      return;
    }
    case XCB_SELECTION_NOTIFY: {
      const auto* event = reinterpret_cast<xcb_selection_notify_event_t*>(raw);
      std::shared_ptr<x11Window> receiver;
      // The requestor is compared with each window's pasteRequestor instead of being looked up as
      // a map key. Zero means no paste is pending and must not match.
      for (const auto& [id, window] : d.windows) {
        if (window->pasteRequestor != 0 && window->pasteRequestor == event->requestor) {
          receiver = window->shared_from_this();
        }
      }
      // Called after the loop, so that a change to the window map during the call cannot upset the
      // iteration.
      if (receiver) receiver->receiveClipboard(*event);
      return;
    }
    case XCB_CLIENT_MESSAGE: {
      const auto* event = reinterpret_cast<xcb_client_message_event_t*>(raw);
      // A zero atom is refused so that it cannot match a message of type 0. The format must be 32
      // because embedMessage reads 32-bit words.
      if (event->type != d.atoms.embed || d.atoms.embed == 0 || event->format != 32) return;
      if (auto window = target(event->window)) window->embedMessage(*event);
      return;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
      const auto* event = reinterpret_cast<xcb_focus_in_event_t*>(raw);
      if (auto window = target(event->event)) {
        window->focusChange(type == XCB_FOCUS_IN, event->mode, event->detail);
      }
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto* event = reinterpret_cast<xcb_configure_notify_event_t*>(raw);
      // A parent can also be told about its children, with event naming the parent and window the
      // child; reports about the window itself alone pass. The unmap and destroy cases use the
      // same test.
      if (event->event != event->window) return;
      if (auto window = target(event->window)) window->configured(event->width, event->height);
      return;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto* event = reinterpret_cast<xcb_unmap_notify_event_t*>(raw);
      if (event->event != event->window) return;
      if (auto window = target(event->window)) window->unmapped();
      return;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* event = reinterpret_cast<xcb_destroy_notify_event_t*>(raw);
      if (event->event != event->window) return;
      if (auto window = target(event->window)) window->destroyed();
      return;
    }
    case XCB_MAPPING_NOTIFY: {
      const auto* event = reinterpret_cast<xcb_mapping_notify_event_t*>(raw);
      // A change of the pointer button mapping leaves the keymap as it is.
      if (event->request != XCB_MAPPING_MODIFIER && event->request != XCB_MAPPING_KEYBOARD) return;
      if (d.conn == nullptr) return;
      // A failed reload keeps the old map, which is still the best guess.
      auto [keymap, err] = loadKeymap(d.conn);
      if (!err) d.keymap = std::move(keymap);
      return;
    }
    default:
      return;
  }
}

bool x11Window::deliver(const Event& event) {
  // Without a Window behind it the backend drops the event as unused.
  if (w == nullptr) return false;
  return w->dispatch(event);
}

void x11Window::button(bool press, const xcb_button_press_event_t& xevent) {
  Event event = pointerEvent(EventNone, xevent.event_x, xevent.event_y, xevent.state);
  event.RawButton = xevent.detail;
  // Double clicks are not counted here; the value is 1 for every button event.
  event.Clicks = 1;
  switch (xevent.detail) {
    case 4:
    case 5:
    case 6:
    case 7:
      // X reports a wheel step as a press and a release of buttons 4 to 7. Taking the press alone
      // gives one wheel event per step.
      if (!press) return;
      event.Kind = EventWheel;
      if (xevent.detail == 4) event.WheelY = 1;
      if (xevent.detail == 5) event.WheelY = -1;
      if (xevent.detail == 6) event.WheelX = -1;
      if (xevent.detail == 7) event.WheelX = 1;
      deliver(event);
      return;
    case 1:
      event.Button = ButtonLeft;
      break;
    case 2:
      event.Button = ButtonMiddle;
      break;
    case 3:
      event.Button = ButtonRight;
      break;
    case 8:
      event.Button = ButtonX1;
      break;
    case 9:
      event.Button = ButtonX2;
      break;
    default:
      // Other buttons are still delivered, with Button left at its default and the number in
      // RawButton.
      break;
  }
  event.Kind = press ? EventPointerDown : EventPointerUp;
  deliver(event);
}

void x11Window::motion(const xcb_motion_notify_event_t& xevent) {
  deliver(pointerEvent(EventPointerMove, xevent.event_x, xevent.event_y, xevent.state));
}

void x11Window::crossing(bool enter, const xcb_enter_notify_event_t& xevent) {
  deliver(pointerEvent(enter ? EventPointerEnter : EventPointerLeave, xevent.event_x,
                       xevent.event_y, xevent.state));
}

void x11Window::focusChange(bool in, uint8_t mode, uint8_t detail) {
  Event event;
  if (in) {
    // Focus changes caused by grabs have another mode, and the inferior detail means focus moved
    // between this window and a child of its own; neither counts as gaining focus. A window
    // without keyboard input never reports a gain here.
    if (input == 0 || mode != notifyNormal || detail == detailInferior || detail == detailPointer) {
      return;
    }
    event.Kind = EventFocusIn;
  } else {
    // The pointer detail is ignored just for windows that take keyboard input. With input 0 such a
    // loss is still delivered, although the matching gain was not.
    if (mode != notifyNormal || detail == detailInferior ||
        (input != 0 && detail == detailPointer)) {
      return;
    }
    event.Kind = EventFocusOut;
  }
  deliver(event);
}

void x11Window::embedMessage(const xcb_client_message_event_t& xevent) {
  // XEMBED puts the time in word 0, the message in word 1 and its first data value in word 3.
  const uint32_t message = xevent.data.data32[1];
  Event event;
  switch (message) {
    case embedEmbeddedNotify:
      // Remembered because a nonzero embedder makes focus ask it for the focus instead of taking
      // it directly.
      embedder = xevent.data.data32[3];
      return;
    case embedWindowDeactivate:
    case embedFocusOut:
      // While a popup of ours is open, its grabs are what took the focus from the embedder's
      // top level: the loss is ours, and passing it on would close the very popup.
      if (!popups.empty()) return;
      event.Kind = EventFocusOut;
      deliver(event);
      return;
    case embedFocusIn:
      if (input == 0) return;
      event.Kind = EventFocusIn;
      deliver(event);
      return;
    default:
      return;
  }
}

void x11Window::unmapped() {
  if (popup) return;
  d->forgetKeys();
  Event event;
  // An unmapped window cannot hold the X input focus, so hiding is reported as a focus loss,
  // whatever the input setting.
  event.Kind = EventFocusOut;
  deliver(event);
}

// Moving a window also sends this notification. At 800 by 600, a move changes nothing here, while
// a new width of 900 gives one EventResized.
void x11Window::configured(int32_t newWidth, int32_t newHeight) {
  // Our own resizes set the size before the server confirms it; only the embedder's are news.
  if (popup || (newWidth == width && newHeight == height) || newWidth < 1 || newHeight < 1) {
    return;
  }
  // Stored before delivery, so the handler runs with the new size in place. The event itself
  // carries no size.
  width = newWidth;
  height = newHeight;
  frameOK = false;  // the last frame no longer covers the window: an expose waits for the next
  Event event;
  event.Kind = EventResized;
  deliver(event);
}

void x11Window::destroyed() {
  if (!popup) d->forgetKeys();
  dead = true;
  // The map holds plain pointers, so erasing frees nothing; it keeps later queued events from
  // finding this window. The dead flag set above stops capture and focus from using an id the
  // server has destroyed.
  d->windows.erase(id);
  Event event;
  event.Kind = EventDestroyed;
  deliver(event);
}

bool x11Window::capture() {
  if (passive || dead || d->conn == nullptr) return false;
  // With owner events off, grabbed pointer events are reported relative to this window even
  // outside it: ten pixels left of its edge gives an X of -10.
  auto cookie = xcb_grab_pointer(
      d->conn, 0, id, XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION,
      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  XcbPtr<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(d->conn, cookie, nullptr));
  // A missing reply and a refusal, such as a grab held by another client, both give false.
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

void x11Window::releaseCapture() {
  if (d->conn == nullptr) return;
  // Names no window, so it needs no dead check; it releases the pointer grab of this connection.
  xcb_ungrab_pointer(d->conn, XCB_CURRENT_TIME);
  xcb_flush(d->conn);
}

void x11Window::focus() {
  if (passive || dead || d->conn == nullptr) return;
  // Without an embedder the window takes the focus itself, and the server hands it to the parent
  // if this window stops being viewable.
  if (embedder == 0) {
    xcb_set_input_focus(d->conn, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
  } else {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = embedder;
    message.type = d->atoms.embed;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = embedRequestFocus;
    // With an empty event mask the server sends the message to the client that created the
    // embedder window.
    xcb_send_event(d->conn, 0, embedder, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
  }
  // Neither branch waits for a reply, so without the flush the request could stay in the output
  // buffer.
  xcb_flush(d->conn);
}

}  // namespace corvan::native
