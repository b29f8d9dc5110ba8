// The X11 backend's internal records: the display (one connection per main window, shared
// with its popups) and the window. Only the native window's own files include this.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "native/connection_reader.h"
#include "native/keymap.h"
#include "native/pixel_format.h"
#include "native/window.h"

namespace corvan::native {

class x11Window;

// Event masks selected at creation.
inline constexpr uint32_t x11InputEvents = 0x73;  // KeyPress, KeyRelease, Enter, Leave, Motion
inline constexpr uint32_t x11BaseEvents = 0x22A00C;
inline constexpr uint32_t x11PopupEvents = 0x804F;
inline constexpr uint32_t x11SizeMask = 12;  // ConfigureWindow Width | Height
inline constexpr size_t x11EchoLimit = 8;
inline constexpr size_t maxClipboardBytes = 65536;

struct x11Atoms {
  xcb_atom_t embed = 0;      // _XEMBED
  xcb_atom_t embedInfo = 0;  // _XEMBED_INFO
  xcb_atom_t clipboard = 0;  // CLIPBOARD
  xcb_atom_t utf8 = 0;       // UTF8_STRING
  xcb_atom_t paste = 0;      // CORVAN_NATIVE_PASTE
  xcb_atom_t wmName = XCB_ATOM_WM_NAME;
};

// A key code's press as the display follows it for forwarding to the host.
struct x11HeldKey {
  bool forwarded = false;  // the press was not used and goes to the host
  bool down = false;
  xcb_window_t target = 0;  // the window the key goes to
  xcb_window_t child = 0;   // the child of target on the way to our window
  uint32_t mask = 0;        // event mask used when sending (1 = KeyPress)
};

struct x11KeyID {
  bool press = false;
  xcb_keycode_t code = 0;
  xcb_timestamp_t time = 0;
  bool operator==(const x11KeyID&) const = default;
};

struct x11Display {
  x11Display() = default;
  x11Display(const x11Display&) = delete;
  x11Display& operator=(const x11Display&) = delete;
  ~x11Display() { closeConnection(); }

  // Stops the passive drain task (if any) and disconnects; every later request is skipped.
  void closeConnection();
  // Forgets held keys, the last key and the echoes (on unmap and destruction).
  void forgetKeys();

  xcb_connection_t* conn = nullptr;
  const xcb_screen_t* screen = nullptr;  // inside the setup, valid while conn is open
  Visual visual;
  xcb_visualid_t visualID = 0;
  uint8_t depth = 0;
  xcb_colormap_t colormap = 0;
  size_t maxRows = 0;  // largest pixel payload of one image request, in bytes
  x11Keymap keymap;
  x11Atoms atoms;
  std::map<xcb_window_t, x11Window*> windows;  // every window events are routed to
  std::array<x11HeldKey, 256> keys{};
  x11KeyID recentKey;
  std::deque<x11KeyID> echoes;  // key events this display sent to the host itself
  ConnectionReader drain;       // passive mode only
};

class x11Window : public Backend, public std::enable_shared_from_this<x11Window> {
 public:
  x11Window(std::shared_ptr<x11Display> display, Window* handle, xcb_window_t window,
            InputMask inputMask, bool passiveMode, bool popupWindow);

  bool alive() override;
  double backingScale() override { return 1; }
  bool capture() override;
  void close() override;
  void focus() override;
  Result<std::unique_ptr<Window>> openPopup(Window* owner, const PopupOptions& options) override;
  Error present(const RGBA& image) override;
  int pump(int limit) override;
  int descriptor() override;
  void releaseCapture() override;
  void requestClipboardText() override;
  Error resize(native::Size size) override;
  Error setClipboardText(std::string_view text) override;
  native::Size size() override { return {width, height}; }
  void detach() override { w = nullptr; }
  uintptr_t nativeID() override { return id; }

  // Creation steps shared by the child and popups.
  Error setProperty(xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t count,
                    const void* data);
  Error createGraphicsContext();

  // Event handling, called by the pump for the window an event is addressed to.
  void expose();
  void button(bool press, const xcb_button_press_event_t& event);
  void key(bool press, const xcb_key_press_event_t& event);
  void embedMessage(const xcb_client_message_event_t& event);
  void receiveClipboard(const xcb_selection_notify_event_t& event);
  void unmapped();
  // The window's geometry changed: a new size from the embedder is taken and announced.
  void configured(int32_t newWidth, int32_t newHeight);
  void destroyed();
  void focusChange(bool in, uint8_t mode, uint8_t detail);
  void crossing(bool enter, const xcb_enter_notify_event_t& event);
  void motion(const xcb_motion_notify_event_t& event);
  bool deliver(const Event& event);

  std::shared_ptr<x11Display> d;
  Window* w;  // null once the Window handle is gone
  xcb_window_t id;
  xcb_gcontext_t gc = 0;
  int32_t width = 0;
  int32_t height = 0;
  InputMask input;
  bool dead = false;
  bool passive;
  bool popup;
  bool closedBackend = false;            // close ran; nothing is sent any more
  std::vector<Window*> popups;           // open popups of a main window
  std::weak_ptr<x11Window> ownerWindow;  // a popup's owner, to leave its list on close
  std::vector<uint8_t> frame;
  bool frameOK = false;
  xcb_window_t embedder = 0;
  xcb_window_t pasteRequestor = 0;
  xcb_atom_t pasteTarget = 0;

 private:
  void put(xcb_drawable_t drawable, int32_t y0, int32_t y1,
           std::vector<xcb_void_cookie_t>* cookies);
  Error presentBackground();
  void closePopup();
  void closeMain();
  void forwardKey(bool press, const xcb_key_press_event_t& event, const x11HeldKey& held);
  void findKeyTarget(x11HeldKey& held);
  void endPaste();
};

// Opens the X11 child window of `parent` for the Window `handle`.
Result<std::shared_ptr<x11Window>> openX11(Window* handle, uintptr_t parent,
                                           const Options& options);

// Routes one event or error of the display's connection.
void handleX11Event(x11Display& display, xcb_generic_event_t* event);

// Takes the process-wide CLIPBOARD selection with `text` (the clipboard owner's task serves it).
Error setX11Clipboard(std::string_view text);

}  // namespace corvan::native
