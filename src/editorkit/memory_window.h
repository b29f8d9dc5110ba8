// An in-memory native window: it keeps the last frame presented to it, queues events that its
// driver injects for the next pump, and can be resized, rescaled or killed from outside. With
// MemoryWindows as the kit's window opener an editor runs, paints and presents without any
// display server (tests, and snapshots of exactly what the editor paints).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "editorkit/content.h"
#include "editorkit/window_opener.h"
#include "native/window.h"

namespace corvan::editorkit {

class MemoryWindow final : public native::Backend,
                           public std::enable_shared_from_this<MemoryWindow> {
 public:
  MemoryWindow(native::Window* window, uintptr_t parent, const native::Options& options);

  // What the window was opened with.
  const uintptr_t Parent;
  const std::string Title;
  const native::InputMask Input;

  // Queues an event for the next pump, as a display server would.
  void Inject(const native::Event& event);
  size_t Queued() const { return queue_.size(); }
  // The host changed the window's size, or the screen's backing scale.
  void SetSize(native::Size size) { size_ = size; }
  void SetBackingScale(double scale) { backingScale_ = scale; }
  // The host destroyed the parent: the window is no longer alive, and the destruction is
  // queued for the next pump. Presenting and resizing fail from now on.
  void Kill();

  // What was done to it.
  int Presents = 0;
  Image LastFrame;          // a copy of the last presented image
  std::vector<int> Pumped;  // events taken by each pump, in order
  bool Captured = false;
  bool RefuseCapture = false;
  int Focused = 0;  // Focus calls
  std::string ClipboardText;
  bool Closed() const { return closed_; }
  // Popups opened from this window, in order (each an in-memory window itself).
  std::vector<std::shared_ptr<MemoryWindow>> Popups;

  bool alive() override;
  double backingScale() override { return backingScale_; }
  bool capture() override;
  void close() override;
  void focus() override { ++Focused; }
  Result<std::unique_ptr<native::Window>> openPopup(native::Window* owner,
                                                    const native::PopupOptions& options) override;
  Error present(const native::RGBA& image) override;
  int pump(int limit) override;
  void releaseCapture() override { Captured = false; }
  void requestClipboardText() override;
  Error resize(native::Size size) override;
  Error setClipboardText(std::string_view text) override;
  native::Size size() override { return size_; }
  void detach() override { window_ = nullptr; }

 private:
  native::Window* window_;
  native::Size size_;
  double backingScale_ = 1;
  bool dead_ = false;
  bool closed_ = false;
  std::deque<native::Event> queue_;
};

// A window opener whose windows live in memory. It keeps every window it opened.
class MemoryWindows final : public WindowOpener {
 public:
  // When set, Open fails with it.
  Error OpenError;
  std::vector<std::shared_ptr<MemoryWindow>> Opened;
  // The last window opened, or null.
  MemoryWindow* Last() const { return Opened.empty() ? nullptr : Opened.back().get(); }

  Result<std::unique_ptr<native::Window>> Open(const plugin::EditorPlatform& platform,
                                               uintptr_t parent,
                                               const native::Options& options) override;
};

}  // namespace corvan::editorkit
