// The editor's native window: a child of the host's window that shows RGBA frames and turns
// the display server's input into Events. One backend exists, the X11 child window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "native/event.h"
#include "native/pixel_format.h"

namespace corvan::native {

struct Size {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const Size&) const = default;
};

// The X11 window only tells zero (no keyboard input) from any other value.
using InputMask = uint8_t;
inline constexpr InputMask InputHover = 1;
inline constexpr InputMask InputKeyboard = 2;
inline constexpr InputMask InputKeyEquivalents = 4;

class Window;

// Receives every event of a window; returns true when the event was used. It is called from
// inside Pump on the pumping thread and may call back into the window, close it or even
// destroy the Window object; the pump then stops.
using Handler = std::function<bool(Window*, const Event&)>;

struct Options {
  native::Size Size;
  std::string Title;  // written as WM_NAME; empty writes nothing
  InputMask Input = 0;
  native::Handler Handler;
  // The colour (0xRRGGBB) the server shows where no frame has been presented yet, such as an
  // area the host added by making the window larger than the last frame.
  uint32_t Background = 0;
  bool X11Passive = false;  // no events, errors reported, frames shown through the background
};

struct PopupOptions {
  Point At;  // top-left corner in the owner window's pixels
  bool AtPointer = false;
  native::Size Size;
  std::string Title;
  native::Handler Handler;
};

// The platform window a Window forwards to. Only the Window calls these, after it has
// checked that it is not closed.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool alive() = 0;
  virtual double backingScale() = 0;
  virtual bool capture() = 0;
  virtual void close() = 0;
  virtual void focus() = 0;
  virtual Result<std::unique_ptr<Window>> openPopup(Window* owner, const PopupOptions& options) = 0;
  virtual Error present(const RGBA& image) = 0;
  virtual int pump(int limit) = 0;
  // The file descriptor that becomes readable when events are waiting for pump; -1 for a
  // window without one.
  virtual int descriptor() { return -1; }
  virtual void releaseCapture() = 0;
  virtual void requestClipboardText() = 0;
  virtual Error resize(native::Size size) = 0;
  virtual Error setClipboardText(std::string_view text) = 0;
  virtual native::Size size() = 0;
  // The Window is going away: the backend must not reach it any more.
  virtual void detach() = 0;
  // The window system's own id of the window (an X window id), for hosts that are handed the
  // window itself; 0 for a backend that has none.
  virtual uintptr_t nativeID() { return 0; }
};

// The handle callers hold. Every call comes from one thread (the host's UI thread). A Window
// that is destroyed without Close is closed first.
class Window {
 public:
  Window(native::Handler handler, Window* owner);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Error Resize(native::Size size);
  native::Size Size();
  double BackingScale();
  Point BackingSize();
  Error Present(const RGBA& image);
  int Pump(int limit);
  // Readable when Pump has events to take (the display connection); -1 when closed or when the
  // window has none. A run loop that wakes on it must still tick: events the connection
  // already read are pumped only by a Pump.
  int Descriptor();
  bool Alive();
  bool Capture();
  void ReleaseCapture();
  void Focus();
  Error SetClipboardText(std::string_view text);
  void RequestClipboardText();
  Result<std::unique_ptr<Window>> OpenPopup(const PopupOptions& options);
  void Close();
  // The window system's id of the window; 0 once closed or without one.
  uintptr_t NativeID();

  bool Closed() const { return closed; }
  // For popups: the window that opened it; null otherwise.
  Window* Owner() const { return owner; }

  // Delivers an event to the handler: false (unused) when closed or without a handler.
  bool dispatch(const Event& event);
  // Marks the handle closed without closing the backend (the backend is closing itself).
  void markClosed() { closed = true; }
  void setBackend(std::shared_ptr<Backend> platform) { backend = std::move(platform); }

 private:
  std::shared_ptr<Backend> backend;
  native::Handler handler;
  Window* owner;
  bool closed = false;
};

// True exactly for "X11EmbedWindowID".
bool Supports(std::string_view platform);

// Opens a child window of `parent` (an X window id) on the default display.
Result<std::unique_ptr<Window>> Open(std::string_view platform, uintptr_t parent,
                                     const Options& options);

// Ends the process-wide clipboard owner, if any, and waits for its task; the text it offered
// is no longer available afterwards. The library's unloading does this too.
void ShutdownClipboard();

}  // namespace corvan::native
