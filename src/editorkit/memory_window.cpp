// The in-memory native window and its opener.
#include "editorkit/memory_window.h"

#include <algorithm>

#include "native/errors.h"

namespace corvan::editorkit {
namespace {
// Runs native windows without a display server. Open pairs a window with a backend that it also
// keeps in Opened; injected events wait in the backend's queue until pump dispatches them to the
// window, whose handler may call back into the backend. Two separate flags end its life: dead_
// makes presenting and resizing fail, while closed_ stops pumping.
const Error errInvalidParentOrSize = Error::New("editorkit: invalid memory window parent or size");

native::Event eventOf(native::EventKind kind) {
  native::Event event;
  event.Kind = kind;
  return event;
}
}  // namespace

MemoryWindow::MemoryWindow(native::Window* window, uintptr_t parent, const native::Options& options)
    : Parent(parent),
      Title(options.Title),
      Input(options.Input),
      window_(window),
      size_(options.Size) {}

void MemoryWindow::Inject(const native::Event& event) { queue_.push_back(event); }

void MemoryWindow::Kill() {
  // A repeated Kill queues no second destruction event.
  if (dead_) return;
  dead_ = true;
  // Events already queued are still delivered first, because pump checks closed_ and not dead_.
  Inject(eventOf(native::EventDestroyed));
}

bool MemoryWindow::alive() { return !dead_ && !closed_; }

bool MemoryWindow::capture() {
  // A refused attempt also clears a capture held before.
  Captured = !dead_ && !RefuseCapture;
  return Captured;
}

void MemoryWindow::close() {
  closed_ = true;
  Captured = false;
  queue_.clear();
  for (auto& popup : Popups) {
    // Popups holds backends, not their windows, so one that was detached has no window left to
    // close.
    if (popup->window_ != nullptr) popup->window_->Close();
  }
}

Result<std::unique_ptr<native::Window>> MemoryWindow::openPopup(
    native::Window* owner, const native::PopupOptions& options) {
  if (dead_) return {nullptr, native::ErrParentGone};
  auto popup = std::make_unique<native::Window>(options.Handler, owner);
  auto backend = std::make_shared<MemoryWindow>(
      popup.get(), 0, native::Options{options.Size, options.Title, 0, options.Handler, false});
  Popups.push_back(backend);
  popup->setBackend(backend);
  return {std::move(popup), {}};
}

Error MemoryWindow::present(const native::RGBA& image) {
  if (dead_) return native::ErrParentGone;
  ++Presents;
  LastFrame.Width = image.Rect.Dx();
  LastFrame.Height = image.Rect.Dy();
  LastFrame.Stride = image.Stride;
  // Copying keeps LastFrame as presented when the caller repaints its own image.
  LastFrame.Pix.assign(image.Pix.begin(), image.Pix.end());
  return {};
}

int MemoryWindow::pump(int limit) {
  // Keeps this backend alive while a handler closes or even destroys the window.
  const std::shared_ptr<MemoryWindow> self = shared_from_this();
  int taken = 0;
  // Rechecked after each dispatch, since a handler can close or detach the window. With three
  // events queued and a limit of 2, one stays for the next pump.
  while (taken < limit && !queue_.empty() && !closed_ && window_ != nullptr) {
    native::Event event = std::move(queue_.front());
    // Popped before dispatch because the handler may inject events or clear the queue by closing.
    queue_.pop_front();
    ++taken;
    window_->dispatch(event);
  }
  Pumped.push_back(taken);
  return taken;
}

void MemoryWindow::requestClipboardText() {
  native::Event answer = eventOf(native::EventClipboard);
  answer.Text = ClipboardText;
  // The text is taken at request time, so a later clipboard change does not alter this queued
  // answer.
  answer.Ok = !dead_;
  Inject(answer);
}

Error MemoryWindow::resize(native::Size size) {
  if (dead_) return native::ErrParentGone;
  size_ = size;
  return {};
}

Error MemoryWindow::setClipboardText(std::string_view text) {
  if (dead_) return native::ErrParentGone;
  ClipboardText = text;
  return {};
}

Result<std::unique_ptr<native::Window>> MemoryWindows::Open(const plugin::EditorPlatform& platform,
                                                            uintptr_t parent,
                                                            const native::Options& options) {
  if (OpenError) return {nullptr, OpenError};
  if (parent == 0 || options.Size.Width <= 0 || options.Size.Height <= 0) {
    return {nullptr, errInvalidParentOrSize};
  }
  if (!native::Supports(platform)) return {nullptr, native::ErrUnsupported};
  auto window = std::make_unique<native::Window>(options.Handler, nullptr);
  auto backend = std::make_shared<MemoryWindow>(window.get(), parent, options);
  Opened.push_back(backend);
  window->setBackend(backend);
  return {std::move(window), {}};
}

}  // namespace corvan::editorkit
