// The Window handle: closed-state answers in front of the backend, and Open.
#include "native/window.h"

#include <cmath>

#include "errors/format.h"
#include "native/errors.h"
#include "native/x11_window.h"

namespace corvan::native {

namespace {
// Stands between callers and the platform window: an open Window forwards a call to its backend, a
// closed one gives a fixed answer without touching it. Events travel the other way, from the
// backend through dispatch to the handler. Open checks its arguments, builds the Window first
// because the backend needs a pointer to it, then attaches the backend. The forwarding methods
// need that last step done; Close and the destructor also cope with a null backend.
constexpr std::string_view x11Platform = "X11EmbedWindowID";
const Error errInvalidParentOrSize = Error::New("native: invalid parent or size");
const Error errInvalidSize = Error::New("native: invalid size");
const Error errInvalidPopupSize = Error::New("native: invalid popup size");

bool validSize(native::Size size) {
  return size.Width > 0 && size.Height > 0 && size.Width <= 65535 && size.Height <= 65535;
}
}  // namespace

Window::Window(native::Handler eventHandler, Window* ownerWindow)
    : handler(std::move(eventHandler)), owner(ownerWindow) {}

Window::~Window() {
  Close();
  // Needed even when Close returned early after markClosed: the backend is shared and can outlive
  // this object, so it has to drop its pointer here.
  if (backend) backend->detach();
}

Error Window::Resize(native::Size size) {
  if (closed) return ErrClosed;
  if (!validSize(size)) return errInvalidSize;
  return backend->resize(size);
}

native::Size Window::Size() {
  if (closed) return {};
  return backend->size();
}

double Window::BackingScale() {
  if (closed) return 1;
  return backend->backingScale();
}

Point Window::BackingSize() {
  if (closed) return {};
  const native::Size size = backend->size();
  const double scale = backend->backingScale();
  // Rounds halves up: a width of 101 at scale 1.5 is 151.5 and becomes 152.
  return {static_cast<int32_t>(std::floor(size.Width * scale + 0.5)),
          static_cast<int32_t>(std::floor(size.Height * scale + 0.5))};
}

Error Window::Present(const RGBA& image) {
  if (closed) return ErrClosed;
  return backend->present(image);
}

int Window::Pump(int limit) {
  if (closed) return 0;
  return backend->pump(limit);
}

uintptr_t Window::NativeID() {
  if (closed) return 0;
  return backend->nativeID();
}

int Window::Descriptor() {
  if (closed) return -1;
  return backend->descriptor();
}

bool Window::Alive() {
  if (closed) return false;
  return backend->alive();
}

bool Window::Capture() {
  if (closed) return false;
  return backend->capture();
}

void Window::ReleaseCapture() {
  if (!closed) backend->releaseCapture();
}

void Window::Focus() {
  if (!closed) backend->focus();
}

Error Window::SetClipboardText(std::string_view text) {
  if (closed) return ErrClosed;
  return backend->setClipboardText(text);
}

void Window::RequestClipboardText() {
  if (!closed) backend->requestClipboardText();
}

Result<std::unique_ptr<Window>> Window::OpenPopup(const PopupOptions& options) {
  if (closed) return {nullptr, ErrClosed};
  if (!validSize(options.Size)) return {nullptr, errInvalidPopupSize};
  return backend->openPopup(this, options);
}

void Window::Close() {
  if (closed) return;
  // Set before the backend closes, so an event raised meanwhile is not dispatched and a nested
  // Close returns at once.
  closed = true;
  if (backend) backend->close();
}

bool Window::dispatch(const Event& event) {
  // Calling an empty std::function would throw, so a missing handler counts as an unused event.
  if (closed || !handler) return false;
  return handler(this, event);
}

bool Supports(std::string_view platform) { return platform == x11Platform; }

Result<std::unique_ptr<Window>> Open(std::string_view platform, uintptr_t parent,
                                     const Options& options) {
  // X window ids are 32 bits and window sides 16 bits; anything larger cannot be meant.
  if (parent == 0 || parent > UINT32_MAX || !validSize(options.Size)) {
    return {nullptr, errInvalidParentOrSize};
  }
  // Checked after the arguments: a bad size on an unknown platform reports errInvalidParentOrSize,
  // not ErrUnsupported.
  if (platform != x11Platform) return {nullptr, ErrUnsupported};
  auto window = std::make_unique<Window>(options.Handler, nullptr);
  auto [backend, err] = openX11(window.get(), parent, options);
  // The Window is destroyed on this return, still without a backend.
  if (err) return {nullptr, err};
  window->setBackend(std::move(backend));
  return {std::move(window), {}};
}

}  // namespace corvan::native
