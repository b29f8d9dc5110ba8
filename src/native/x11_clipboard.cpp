// The process-wide CLIPBOARD owner: a connection and a serving task of its own, so that the
// copied text stays available after the window that copied it has closed.
#include <array>
#include <mutex>
#include <string>

#include "native/text_encoding.h"
#include "native/x11_requests.h"
#include "native/x11_window.h"

namespace corvan::native {

namespace {

const Error errOwnershipRefused = Error::New("native: clipboard ownership refused");

struct x11ClipboardOwner {
  x11ClipboardOwner() = default;
  x11ClipboardOwner(const x11ClipboardOwner&) = delete;
  x11ClipboardOwner& operator=(const x11ClipboardOwner&) = delete;
  ~x11ClipboardOwner() {
    reader.Stop();
    if (conn != nullptr) xcb_disconnect(conn);
  }

  // Disconnected (and set to null) by the serving task when it ends; only the task and the
  // holders of the clipboard mutex that saw `closed` false use it.
  xcb_connection_t* conn = nullptr;
  xcb_window_t win = 0;
  xcb_atom_t clipboard = 0;
  xcb_atom_t utf8 = 0;
  xcb_atom_t targets = 0;
  xcb_atom_t text = 0;
  std::string offered;  // guarded by x11Clipboard::mu; empty when nothing is offered
  bool closed = false;  // guarded by x11Clipboard::mu; an ended owner is never used again
  ConnectionReader reader;
};

struct x11Clipboard {
  ~x11Clipboard() { shutdown(); }
  void shutdown();
  // Ends the current owner (under mu): no text, no longer current, its task asked to stop.
  // An owner that is not closed is always the current one, so this is the only way to end.
  void retireCurrent();
  // Joins the tasks of ended owners; never under mu, which those tasks take.
  void reap();

  // Guards `owner`, `retired` and every owner's `offered` and `closed`. Taken by
  // setX11Clipboard for its whole run (round trip included), by the serving task around its
  // ownership check on SelectionClear, to read the text in supply and when it ends.
  std::mutex mu;
  std::shared_ptr<x11ClipboardOwner> owner;
  std::vector<std::shared_ptr<x11ClipboardOwner>> retired;
};

x11Clipboard& clipboard() {
  static x11Clipboard instance;
  return instance;
}

void x11Clipboard::retireCurrent() {
  if (!owner) return;
  owner->closed = true;
  owner->offered.clear();
  owner->reader.RequestStop();
  // The task itself never holds a reference, so the owner (and the join of its task) is
  // always released on another thread.
  retired.push_back(std::move(owner));
  owner.reset();
}

void x11Clipboard::reap() {
  std::vector<std::shared_ptr<x11ClipboardOwner>> ended;
  {
    std::lock_guard lock(mu);
    ended.swap(retired);
  }
  ended.clear();  // each destructor waits for its task
}

void x11Clipboard::shutdown() {
  {
    std::lock_guard lock(mu);
    retireCurrent();
  }
  reap();
}

// The answer to one SelectionRequest, built outside the mutex.
void supply(x11ClipboardOwner& self, const xcb_selection_request_event_t& request) {
  std::string text;
  {
    std::lock_guard lock(clipboard().mu);
    text = self.offered;
  }
  const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
  bool served = false;
  if (!text.empty() && request.owner == self.win && request.selection == self.clipboard) {
    auto write = [&](xcb_atom_t type, uint8_t format, uint32_t count, const void* data) {
      xcb_change_property(self.conn, XCB_PROP_MODE_REPLACE, request.requestor, property, type,
                          format, count, data);
      served = true;
    };
    if (request.target == self.targets) {
      const std::array<xcb_atom_t, 4> offeredTargets = {self.targets, self.utf8, XCB_ATOM_STRING,
                                                        self.text};
      write(XCB_ATOM_ATOM, 32, offeredTargets.size(), offeredTargets.data());
    } else if (request.target == self.utf8) {
      write(self.utf8, 8, static_cast<uint32_t>(text.size()), text.data());
    } else if (request.target == XCB_ATOM_STRING ||
               (request.target == self.text && fitsLatin1(text))) {
      const std::string latin1 = toLatin1(text);
      write(XCB_ATOM_STRING, 8, static_cast<uint32_t>(latin1.size()), latin1.data());
    } else if (request.target == self.text) {
      write(self.utf8, 8, static_cast<uint32_t>(text.size()), text.data());
    }
  }
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.sequence = 0;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = served ? property : XCB_NONE;
  xcb_send_event(self.conn, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  xcb_flush(self.conn);
}

// SelectionClear: false when the owner has ended (its task stops).
bool clear(x11ClipboardOwner& self, const xcb_selection_clear_event_t& event) {
  if (event.owner != self.win || event.selection != self.clipboard) return true;
  x11Clipboard& shared = clipboard();
  std::lock_guard lock(shared.mu);
  if (self.closed) return false;
  XcbPtr<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
      self.conn, xcb_get_selection_owner(self.conn, self.clipboard), nullptr));
  // Stale: we took the clipboard again after the clear was sent.
  if (reply && reply->owner == self.win) return true;
  shared.retireCurrent();
  return false;
}

Result<std::shared_ptr<x11ClipboardOwner>> newX11ClipboardOwner() {
  int screenNumber = 0;
  xcb_connection_t* conn = xcb_connect(nullptr, &screenNumber);
  if (const int code = xcb_connection_has_error(conn); code != 0) {
    xcb_disconnect(conn);
    return {nullptr, x11ConnectionError(code)};
  }
  auto owner = std::make_shared<x11ClipboardOwner>();
  owner->conn = conn;  // from here the owner's destructor disconnects

  static constexpr std::array<std::string_view, 4> names = {"CLIPBOARD", "UTF8_STRING", "TARGETS",
                                                            "TEXT"};
  std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
  for (size_t i = 0; i < names.size(); ++i) {
    cookies[i] = xcb_intern_atom(conn, 0, static_cast<uint16_t>(names[i].size()), names[i].data());
  }
  std::array<xcb_atom_t*, names.size()> slots = {&owner->clipboard, &owner->utf8, &owner->targets,
                                                 &owner->text};
  Error atomError;
  for (size_t i = 0; i < names.size(); ++i) {
    xcb_generic_error_t* rawError = nullptr;
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn, cookies[i], &rawError));
    XcbPtr<xcb_generic_error_t> error(rawError);
    if (!reply && !atomError) atomError = x11RequestError("InternAtom", error.get());
    if (reply) *slots[i] = reply->atom;
  }
  if (atomError) return {nullptr, atomError};

  const xcb_screen_t* screen = nullptr;
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(conn));
  for (int i = 0; roots.rem != 0; ++i, xcb_screen_next(&roots)) {
    if (i == screenNumber) screen = roots.data;
  }
  if (screen == nullptr) return {nullptr, Error::New("native: X11 default screen not found")};
  const xcb_window_t win = xcb_generate_id(conn);
  if (win == static_cast<xcb_window_t>(-1)) {
    return {nullptr, Error::New("native: X11 could not allocate a window id")};
  }
  const uint32_t values[] = {1};
  auto create =
      xcb_create_window_checked(conn, 0, win, screen->root, -1, -1, 1, 1, 0,
                                XCB_WINDOW_CLASS_INPUT_ONLY, 0, XCB_CW_OVERRIDE_REDIRECT, values);
  if (Error err = checkRequest(conn, create, "CreateWindow")) return {nullptr, err};
  owner->win = win;
  return {std::move(owner), {}};
}

Error startServing(const std::shared_ptr<x11ClipboardOwner>& owner) {
  // The task holds no reference: the owner lives in the clipboard record (or the list of
  // ended owners) until another thread has joined the task.
  x11ClipboardOwner* self = owner.get();
  auto handle = [self](xcb_generic_event_t* event) {
    switch (event->response_type & 0x7F) {
      case XCB_SELECTION_REQUEST:
        supply(*self, *reinterpret_cast<xcb_selection_request_event_t*>(event));
        return true;
      case XCB_SELECTION_CLEAR:
        return clear(*self, *reinterpret_cast<xcb_selection_clear_event_t*>(event));
      default:
        return true;  // errors and other events
    }
  };
  auto ended = [self] {
    x11Clipboard& shared = clipboard();
    {
      std::lock_guard lock(shared.mu);
      if (!self->closed && shared.owner.get() == self) shared.retireCurrent();
    }
    xcb_disconnect(self->conn);
    self->conn = nullptr;
  };
  if (!owner->reader.Start(owner->conn, handle, ended)) {
    return Error::New("native: X11 could not start the clipboard task");
  }
  return {};
}

}  // namespace

Error setX11Clipboard(std::string_view text) {
  x11Clipboard& shared = clipboard();
  Error result;
  {
    std::lock_guard lock(shared.mu);
    for (bool retried = false;;) {
      std::shared_ptr<x11ClipboardOwner> owner = shared.owner;
      const bool made = owner == nullptr;
      if (made) {
        auto [fresh, err] = newX11ClipboardOwner();
        if (err) {
          result = err;
          break;
        }
        if (Error started = startServing(fresh)) {
          result = started;
          break;
        }
        shared.owner = fresh;
        owner = fresh;
      }
      xcb_set_selection_owner(owner->conn, owner->win, owner->clipboard, XCB_CURRENT_TIME);
      xcb_generic_error_t* rawError = nullptr;
      XcbPtr<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
          owner->conn, xcb_get_selection_owner(owner->conn, owner->clipboard), &rawError));
      XcbPtr<xcb_generic_error_t> error(rawError);
      // Our round trip may have queued requests the task has not seen yet.
      owner->reader.Wake();
      if (reply && reply->owner == owner->win) {
        owner->offered = std::string(text);
        break;
      }
      shared.retireCurrent();
      if (!reply && !made && !retried) {
        retried = true;
        continue;
      }
      result = errOwnershipRefused;
      break;
    }
  }
  shared.reap();
  return result;
}

void ShutdownClipboard() { clipboard().shutdown(); }

}  // namespace corvan::native
