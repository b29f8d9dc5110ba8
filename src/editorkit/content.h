// What a product hands the editor kit (a Content: a logical size, a painter and an event sink,
// with optional extras) and what the kit hands back (the Kit handle and the Frame to paint).
#pragma once

#include <cstdint>
#include <vector>

#include "framework/editor/editor.h"
#include "native/event.h"
#include "native/pixel_format.h"
#include "native/window.h"

namespace corvan::editorkit {

class ParamDrag;

// An RGBA image that the kit owns: 8-bit R, G, B, A per pixel, rows of Stride bytes.
struct Image {
  std::vector<uint8_t> Pix;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Stride = 0;

  // A zeroed image of that size.
  static Image New(int32_t width, int32_t height);
  // The read-only view a native window presents.
  native::RGBA View() const;
};

// What Paint receives. The image is the kit's and is reused while its size stays, so a
// painter paints all of it every time.
struct Frame {
  Image* RGBA = nullptr;
  plugin::EditorSize Logical;  // the content's logical size
  double ScaleX = 1;           // image pixels per logical unit
  double ScaleY = 1;
};

// The handle a content gets from the kit. Every call comes on the host's UI thread.
class Kit {
 public:
  virtual ~Kit() = default;
  // Asks for a repaint; it happens at the end of the current event or tick.
  virtual void Invalidate() = 0;
  // Pointer capture of the native window; false (or nothing) without an open window.
  virtual bool Capture() = 0;
  virtual void ReleaseCapture() = 0;
  // The open native window (focus, clipboard, popups), or null while detached.
  virtual native::Window* Window() = 0;
  // Adds a drag, unless it is there already, to the drags whose open edits the kit ends when
  // its window goes away (or loses focus or capture). The drag must outlive the view or be
  // untracked first.
  virtual void Track(ParamDrag* drag) = 0;
  virtual void Untrack(ParamDrag* drag) = 0;
};

// What the kit displays.
class Content {
 public:
  virtual ~Content() = default;
  // An event of the editor's window, in logical units; true when it was used.
  virtual bool Event(Kit& kit, const native::Event& event) = 0;
  // The size at content scale 1; both sides at least 1.
  virtual plugin::EditorSize LogicalSize() = 0;
  // Paints the whole frame.
  virtual void Paint(Frame& frame) = 0;
};

// Optional: told when the window opens and after it has closed.
class Attacher {
 public:
  virtual ~Attacher() = default;
  virtual void Attached(Kit& kit) = 0;
  virtual void Detached(Kit& kit) = 0;
};

// Optional: called once per timer tick after the window's events, for animation.
class Ticker {
 public:
  virtual ~Ticker() = default;
  virtual void Tick(Kit& kit) = 0;
};

// Optional: keys the host forwards through the plug view; true when handled.
class HostKeys {
 public:
  virtual ~HostKeys() = default;
  virtual bool HostKey(Kit& kit, plugin::EditorKey key, bool down) = 0;
};

}  // namespace corvan::editorkit
