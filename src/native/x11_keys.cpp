// Key events: translation with the keyboard map, and forwarding of the keys the editor does
// not use to the host's window, so the host's shortcuts keep working while we have focus.
#include <algorithm>

#include "native/x11_requests.h"
#include "native/x11_window.h"

namespace corvan::native {

namespace {
constexpr uint32_t keyPressMask = XCB_EVENT_MASK_KEY_PRESS;
constexpr uint32_t keyReleaseMask = XCB_EVENT_MASK_KEY_RELEASE;
}  // namespace

void x11Window::key(bool press, const xcb_key_press_event_t& xevent) {
  const x11KeyID current{press, xevent.detail, xevent.time};
  // One of our own forwarded events delivered back to us: drop it once.
  auto echo = std::find(d->echoes.begin(), d->echoes.end(), current);
  if (echo != d->echoes.end()) {
    d->echoes.erase(echo);
    return;
  }

  const uint32_t sym = lookup(d->keymap, xevent.detail, xevent.state);
  Event event;
  event.Kind = press ? EventKeyDown : EventKeyUp;
  event.Key = keysymKey(sym);
  event.Mods = x11Modifiers(xevent.state);
  event.RawKey = sym;
  event.x11Keycode = xevent.detail;
  event.RawState = xevent.state;
  if ((xevent.state & x11ControlMask) == 0) event.Rune = keysymRune(sym);
  const bool used = deliver(event);

  const x11KeyID previous = d->recentKey;
  d->recentKey = current;
  // The handler may have closed the window; nothing is sent from a closed window.
  const bool forwards =
      !popup && !passive && !dead && !closedBackend && w != nullptr && !w->Closed() && d->conn;
  x11HeldKey& held = d->keys[xevent.detail];

  if (!press) {
    if (held.forwarded && held.down && forwards) forwardKey(false, xevent, held);
    held.down = false;
    return;
  }
  // The server delivers an automatic repeat as a release and a press with the same time.
  const bool repeat = xevent.time != 0 && previous.time == xevent.time && !previous.press &&
                      previous.code == xevent.detail;
  if (!held.down && !repeat) {
    held = x11HeldKey{};
    held.forwarded = !used && !popup;
    if (held.forwarded && forwards) findKeyTarget(held);
  }
  held.down = true;
  if (held.forwarded && forwards) forwardKey(true, xevent, held);
}

void x11Window::findKeyTarget(x11HeldKey& held) {
  xcb_connection_t* conn = d->conn;
  xcb_window_t current = id;
  xcb_window_t firstAncestor = 0;
  for (;;) {
    XcbPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(conn, xcb_query_tree(conn, current), nullptr));
    if (!tree) return;
    const xcb_window_t parent = tree->parent;
    if (parent == 0 || parent == tree->root) {
      held.target = firstAncestor;
      held.child = id;
      held.mask = 0;
      return;
    }
    XcbPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, parent), nullptr));
    if (!attributes) return;
    if ((attributes->all_event_masks & keyPressMask) != 0) {
      held.target = parent;
      held.child = current;
      held.mask = keyPressMask;
      return;
    }
    if ((attributes->do_not_propagate_mask & keyPressMask) != 0) return;
    if (firstAncestor == 0) firstAncestor = parent;
    current = parent;
  }
}

void x11Window::forwardKey(bool press, const xcb_key_press_event_t& xevent,
                           const x11HeldKey& held) {
  if (held.target == 0) return;
  xcb_connection_t* conn = d->conn;
  XcbPtr<xcb_translate_coordinates_reply_t> translated(xcb_translate_coordinates_reply(
      conn,
      xcb_translate_coordinates(conn, xevent.event, held.target, xevent.event_x, xevent.event_y),
      nullptr));
  if (!translated) return;

  xcb_key_press_event_t sent = xevent;
  sent.response_type = XCB_KEY_PRESS;
  sent.event = held.target;
  sent.child = held.child;
  sent.event_x = translated->dst_x;
  sent.event_y = translated->dst_y;
  uint32_t mask = held.mask;
  if (!press) {
    sent.response_type = XCB_KEY_RELEASE;
    mask = held.mask != 0 ? keyReleaseMask : 0;
  }
  xcb_send_event(conn, 0, held.target, mask, reinterpret_cast<const char*>(&sent));
  xcb_flush(conn);

  if (d->echoes.size() >= x11EchoLimit) d->echoes.pop_front();
  d->echoes.push_back(x11KeyID{press, xevent.detail, xevent.time});
}

}  // namespace corvan::native
