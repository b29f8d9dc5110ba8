// Opening the X11 child window: connection, parent checks, visual and pixel format, atoms,
// window creation with its properties and graphics context.
#include <array>

#include "errors/format.h"
#include "native/errors.h"
#include "native/x11_requests.h"
#include "native/x11_window.h"

namespace corvan::native {

namespace {

constexpr uint8_t trueColor = XCB_VISUAL_CLASS_TRUE_COLOR;
constexpr uint32_t embedMapped = 1;  // XEMBED_MAPPED

// These are found while only the connection exists, so openChild returns them directly and openX11
// has just the connection to close.
const Error errNotInputOutput = Error::New("native: X11 parent is not an InputOutput window");
const Error errScreenNotFound = Error::New("native: X11 parent's screen not found");
const Error errVisualNotFound = Error::New("native: X11 parent visual not found");
const Error errNotTrueColor = Error::New("native: X11 visual is not TrueColor");
const Error errNoPixmapFormat = Error::New("native: X11 depth has no pixmap format");

// The checks run in order of precedence. Passive selects nothing whatever input asks for, a popup
// has its fixed set, and for other windows a nonzero input adds x11InputEvents to the base events.
uint32_t eventMask(bool passive, bool popup, InputMask input) {
  if (passive) return 0;
  if (popup) return x11PopupEvents;
  if (input != 0) return x11BaseEvents | x11InputEvents;
  return x11BaseEvents;
}

// The parent's visual on its screen, with the server's pixmap format for its depth.
Error findVisual(x11Display& d, const xcb_setup_t* setup, xcb_visualid_t visualID, uint8_t depth) {
  const xcb_visualtype_t* found = nullptr;
  // The !found test ends the outer loop; the break below leaves only the inner one.
  for (auto depths = xcb_screen_allowed_depths_iterator(d.screen); depths.rem != 0 && !found;
       xcb_depth_next(&depths)) {
    // The visual must be listed under the parent's own depth; the same id under another depth does
    // not count.
    if (depths.data->depth != depth) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
         xcb_visualtype_next(&visuals)) {
      if (visuals.data->visual_id == visualID) {
        found = visuals.data;
        break;
      }
    }
  }
  // Both checks come before d is written, so a visual that is refused leaves the display's fields
  // as they were.
  if (found == nullptr) return errVisualNotFound;
  if (found->_class != trueColor) return errNotTrueColor;
  // The last check of this function takes a BitsPerPixel of 0 as "no format found", so no value
  // from before may remain here.
  d.visual = Visual{};
  d.visual.Depth = depth;
  d.visual.MSBFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  d.visual.Red = found->red_mask;
  d.visual.Green = found->green_mask;
  d.visual.Bl = found->blue_mask;
  d.visualID = visualID;
  d.depth = depth;
  // Depth is not the storage size of a pixel: depth 24 is commonly stored in 32 bits. Only the
  // server's format list tells the size and the row padding.
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem != 0;
       xcb_format_next(&formats)) {
    if (formats.data->depth != depth) continue;
    d.visual.BitsPerPixel = formats.data->bits_per_pixel;
    d.visual.ScanlinePad = formats.data->scanline_pad;
  }
  if (d.visual.BitsPerPixel == 0) return errNoPixmapFormat;
  return {};
}

// All requests first, then all replies; an atom whose reply fails stays 0.
void internAtoms(x11Display& d) {
  static constexpr std::array<std::string_view, 5> names = {"_XEMBED", "_XEMBED_INFO", "CLIPBOARD",
                                                            "UTF8_STRING", "CORVAN_NATIVE_PASTE"};
  // Sending the whole batch before reading costs about one wait for the server instead of one for
  // each name.
  std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
  for (size_t i = 0; i < names.size(); ++i) {
    // The 0 asks the server to create the atom if no client has used the name yet.
    cookies[i] =
        xcb_intern_atom(d.conn, 0, static_cast<uint16_t>(names[i].size()), names[i].data());
  }
  // Paired with names by index: a name added or moved above needs the same change here, or atoms
  // land in the wrong fields.
  std::array<xcb_atom_t*, names.size()> slots = {&d.atoms.embed, &d.atoms.embedInfo,
                                                 &d.atoms.clipboard, &d.atoms.utf8, &d.atoms.paste};
  for (size_t i = 0; i < names.size(); ++i) {
    // With an error pointer given, xcb hands a failure over here instead of placing it in the
    // event queue.
    xcb_generic_error_t* rawError = nullptr;
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(d.conn, cookies[i], &rawError));
    XcbPtr<xcb_generic_error_t> error(rawError);
    *slots[i] = reply ? reply->atom : 0;
  }
  // Predefined by the protocol, so it needs no request.
  d.atoms.wmName = XCB_ATOM_WM_NAME;
}

// Fills the display from the parent, then creates the window. The order matters: the screen is
// needed to find the visual, the visual to compute the background pixel, and the atoms to set the
// properties. Until the window exists a failure just returns; later ones go through fail.
Result<std::shared_ptr<x11Window>> openChild(const std::shared_ptr<x11Display>& d, Window* handle,
                                             xcb_window_t parent, const Options& options) {
  xcb_connection_t* conn = d->conn;
  const xcb_setup_t* setup = xcb_get_setup(conn);

  // Both requests go out before either reply is awaited, which saves a round trip.
  auto attributesCookie = xcb_get_window_attributes(conn, parent);
  auto geometryCookie = xcb_get_geometry(conn, parent);
  XcbPtr<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(conn, attributesCookie, nullptr));
  XcbPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn, geometryCookie, nullptr));
  if (!attributes || !geometry) return {nullptr, ErrParentGone};
  // The X server does not allow an InputOutput child inside an InputOnly window.
  if (attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) return {nullptr, errNotInputOutput};

  // The screen is chosen by the parent's root, not by the default screen that xcb_connect reports,
  // since the parent may be on another one.
  for (auto roots = xcb_setup_roots_iterator(setup); roots.rem != 0; xcb_screen_next(&roots)) {
    if (roots.data->root == geometry->root) d->screen = roots.data;
  }
  if (d->screen == nullptr) return {nullptr, errScreenNotFound};
  if (Error err = findVisual(*d, setup, attributes->visual, geometry->depth)) return {nullptr, err};
  // The child itself inherits its colormap; this copy is for popups, which are created under the
  // root window with an explicit visual.
  d->colormap = attributes->colormap;
  // A number of bytes: present compares it with the stride of a row. The server gives its limit in
  // four-byte units, so 65535 becomes 65535 * 4 - 24 = 262116.
  d->maxRows = static_cast<size_t>(setup->maximum_request_length) * 4 - 24;

  // A passive window selects no events, so it has no keys to translate.
  if (!options.X11Passive) {
    auto [keymap, err] = loadKeymap(conn);
    if (err) return {nullptr, err};
    d->keymap = std::move(keymap);
  }
  internAtoms(*d);

  // xcb_generate_id reports failure as -1.
  const xcb_window_t id = xcb_generate_id(conn);
  if (id == static_cast<xcb_window_t>(-1)) {
    return {nullptr, Error::New("native: X11 could not allocate a window id")};
  }
  auto window =
      std::make_shared<x11Window>(d, handle, id, options.Input, options.X11Passive, false);

  // Background is split into its three low bytes: 0x336699 gives 0x33, 0x66 and 0x99. Higher bits
  // are ignored.
  const uint32_t background = d->visual.Pixel(static_cast<uint8_t>(options.Background >> 16),
                                              static_cast<uint8_t>(options.Background >> 8),
                                              static_cast<uint8_t>(options.Background));
  // The values must stand in the order of the mask bits, lowest first: back pixel, border pixel,
  // event mask.
  const uint32_t values[] = {background, 0, eventMask(options.X11Passive, false, options.Input)};
  auto create = xcb_create_window_checked(
      conn, XCB_COPY_FROM_PARENT, id, parent, 0, 0, static_cast<uint16_t>(options.Size.Width),
      static_cast<uint16_t>(options.Size.Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK, values);
  // The check waits for the server, so only a window that exists gets into the map. Any failure
  // here is reported as a lost parent.
  if (checkRequest(conn, create, "CreateWindow")) return {nullptr, ErrParentGone};
  // A plain pointer that does not keep the window alive; closeMain and closePopup erase the entry.
  d->windows[id] = window.get();

  // From here on a failure must destroy the window, not only drop the connection.
  auto fail = [&](const Error& err) -> Result<std::shared_ptr<x11Window>> {
    // This runs closeMain, which also closes the connection. The closeConnection call in openX11
    // then finds conn null and returns.
    window->close();
    return {nullptr, err};
  };
  if (!options.Title.empty()) {
    if (Error err = window->setProperty(d->atoms.wmName, XCB_ATOM_STRING, 8,
                                        static_cast<uint32_t>(options.Title.size()),
                                        options.Title.data())) {
      return fail(err);
    }
  }
  // The count of 2 passed below is in 32-bit items, as format 32 demands, not in bytes.
  const uint32_t embedInfo[] = {0, embedMapped};
  if (Error err = window->setProperty(d->atoms.embedInfo, d->atoms.embedInfo, 32, 2, embedInfo)) {
    return fail(err);
  }
  if (Error err = window->createGraphicsContext()) {
    // Unlike setProperty, createGraphicsContext returns the plain request error, so the passive
    // case is translated here. Setting dead first keeps closeMain from sending a destroy request
    // for a window that is gone.
    if (options.X11Passive && isWindowGone(err)) {
      window->dead = true;
      return fail(ErrParentGone);
    }
    return fail(err);
  }
  window->width = options.Size.Width;
  window->height = options.Size.Height;
  // A passive window stays unmapped until presentBackground has given it its first picture.
  if (!options.X11Passive) xcb_map_window(conn, id);
  xcb_flush(conn);
  return {std::move(window), {}};
}

}  // namespace

// A window and the popups opened from it share one x11Display. When the main window closes the
// connection, the others see it as a null d->conn.
x11Window::x11Window(std::shared_ptr<x11Display> display, Window* handle, xcb_window_t window,
                     InputMask inputMask, bool passiveMode, bool popupWindow)
    : d(std::move(display)),
      w(handle),
      id(window),
      input(inputMask),
      passive(passiveMode),
      popup(popupWindow) {}

// The count is in units of format, so it equals bytes only for format 8. In active mode the
// request is not checked and the result is always success. In passive mode the call waits for the
// server, because the drain would drop the error of an unchecked request.
Error x11Window::setProperty(xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t count,
                             const void* data) {
  if (!passive) {
    xcb_change_property(d->conn, XCB_PROP_MODE_REPLACE, id, property, type, format, count, data);
    return {};
  }
  auto cookie = xcb_change_property_checked(d->conn, XCB_PROP_MODE_REPLACE, id, property, type,
                                            format, count, data);
  Error err = checkRequest(d->conn, cookie, "ChangeProperty");
  if (err && isWindowGone(err)) {
    dead = true;
    return ErrParentGone;
  }
  return err;
}

// Checked in both modes, since put draws with this context. Graphics exposures are turned off so
// that copies made with it produce no extra events.
Error x11Window::createGraphicsContext() {
  const xcb_gcontext_t context = xcb_generate_id(d->conn);
  if (context == static_cast<xcb_gcontext_t>(-1)) {
    return Error::New("native: X11 could not allocate a graphics context id");
  }
  const uint32_t values[] = {0};
  auto cookie = xcb_create_gc_checked(d->conn, context, id, XCB_GC_GRAPHICS_EXPOSURES, values);
  if (Error err = checkRequest(d->conn, cookie, "CreateGC")) return err;
  // Set only after the server has accepted it, so a nonzero gc is one that closePopup has to free.
  gc = context;
  return {};
}

// May be called again: the null conn marks a closed display, and other methods test it before
// sending. The drain works on the connection, so it has to stop before the disconnect.
void x11Display::closeConnection() {
  if (conn == nullptr) return;
  drain.Stop();
  xcb_disconnect(conn);
  conn = nullptr;
  // The screen points into setup data that belongs to the connection and goes away with it.
  screen = nullptr;
}

// Drops what key() carries from one event to the next: the held keys with their forwarding
// targets, the last event used to detect repeats, and the echoes still expected.
void x11Display::forgetKeys() {
  keys.fill(x11HeldKey{});
  recentKey = x11KeyID{};
  echoes.clear();
}

Result<std::shared_ptr<x11Window>> openX11(Window* handle, uintptr_t parent,
                                           const Options& options) {
  // libxcb writes no diagnostics of its own, so there is no logging to switch off before the
  // first connection (a process-global change would be rude inside a host anyway).
  int screenNumber = 0;
  xcb_connection_t* conn = xcb_connect(nullptr, &screenNumber);
  // xcb_connect returns an object even when it fails, and that object must still be released with
  // xcb_disconnect.
  if (const int code = xcb_connection_has_error(conn); code != 0) {
    xcb_disconnect(conn);
    return {nullptr, x11ConnectionError(code)};
  }
  auto d = std::make_shared<x11Display>();
  d->conn = conn;
  if (options.X11Passive) {
    // Passive windows select no events; what arrives (errors of unchecked requests) is
    // dropped here so the queue never grows.
    if (!d->drain.Start(conn, [](xcb_generic_event_t*) { return true; })) {
      return {nullptr, Error::New("native: X11 could not start the event task")};
    }
  }
  auto [window, err] = openChild(d, handle, static_cast<xcb_window_t>(parent), options);
  if (err) {
    d->closeConnection();
    return {nullptr, err};
  }
  return {std::move(window), {}};
}

}  // namespace corvan::native
