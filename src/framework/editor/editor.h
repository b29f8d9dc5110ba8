// The editor contract: what a product implements to have an editor (EditorView and its optional
// capabilities, made by the processor's EditorProvider) and what the framework hands the editor
// in return (EditorContext). Nothing here knows about windows, drawing or the host's objects.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "errors/error.h"
#include "framework/plugin/capabilities.h"

namespace corvan::plugin {

// The host's window system, exactly as the host names it ("X11EmbedWindowID" on Linux, where
// the parent handle is an X11 window id).
using EditorPlatform = std::string;

// A view size in host pixels.
struct EditorSize {
  int32_t Width = 0;
  int32_t Height = 0;
  friend bool operator==(const EditorSize&, const EditorSize&) = default;
};

// The host's key arguments, unchanged: its 16-bit character, virtual key code and modifier bits.
struct EditorKey {
  uint16_t Character = 0;
  int16_t Code = 0;
  int16_t Modifiers = 0;
};

// A plug-in's editor. Every call comes on the host's UI thread.
class EditorView {
 public:
  virtual ~EditorView() = default;
  // Whether the editor can live in a parent window of this kind.
  virtual bool SupportsPlatform(const EditorPlatform& platform) = 0;
  // Opens the editor inside the host's parent window. May start timers and request a resize.
  virtual Error Attach(const EditorPlatform& platform, uintptr_t parent) = 0;
  // The size the host should give the view; both sides at least 1.
  virtual EditorSize InitialSize() = 0;
  // The host has resized the view.
  virtual Error Resize(EditorSize size) = 0;
  // Closes the editor; it may be attached again later.
  virtual void Remove() = 0;
};

// Optional: the view is resizable; the answer is the nearest size the editor accepts.
class ResizableEditor {
 public:
  virtual ~ResizableEditor() = default;
  virtual EditorSize ConstrainSize(EditorSize size) = 0;
};

// Optional: the editor follows the host's content scale.
class ScalableEditor {
 public:
  virtual ~ScalableEditor() = default;
  virtual Error SetScaleFactor(float factor) = 0;
};

// Optional: host-delivered focus, key and wheel input. The booleans answer "handled".
class EditorInput {
 public:
  virtual ~EditorInput() = default;
  virtual void OnFocus(bool focused) = 0;
  virtual bool OnKey(EditorKey key, bool down) = 0;
  virtual bool OnWheel(float distance) = 0;
};

// Optional: the editor's own window in the window system, for hosts that are handed the
// window itself rather than a parent to put it in: its id (an X window id) while attached,
// else 0.
class NativeWindowEditor {
 public:
  virtual ~NativeWindowEditor() = default;
  virtual uintptr_t NativeWindow() = 0;
};

// The parameters of the editor's instance. An edit gesture is BeginEdit, any number of
// PerformEdit, EndEdit; each value takes effect inside the instance before the host hears of it.
class EditorParameterAccess {
 public:
  virtual ~EditorParameterAccess() = default;
  // (current normalized value, true), or (0, false) when the id names no parameter.
  virtual std::pair<double, bool> Normalized(uint32_t id) const = 0;
  // "invalid argument" for an id that names no parameter.
  virtual Error BeginEdit(uint32_t id) const = 0;
  // Clamps to 0..1; "invalid argument" for an unknown id or a value that is not finite.
  virtual Error PerformEdit(uint32_t id, double normalized) const = 0;
  virtual Error EndEdit(uint32_t id) const = 0;
};

// Stops a timer started through EditorContext::StartTimer; calling it again does nothing.
using StopTimerFunction = std::function<void()>;

// What the framework hands CreateEditor; the editor keeps a copy. Its functions are bound to
// the one view the editor belongs to and reach nothing once that view is gone.
class EditorContext {
 public:
  using ResizeFunction = std::function<Error(EditorSize)>;
  using StartTimerFunction =
      std::function<Result<StopTimerFunction>(std::chrono::nanoseconds, std::function<void()>)>;
  using MarkDirtyFunction = std::function<Error()>;
  using WatchDescriptorFunction =
      std::function<Result<StopTimerFunction>(int, std::function<void()>)>;

  // A context without parameters or host services: every request is "not implemented".
  EditorContext() = default;
  EditorContext(std::shared_ptr<const EditorParameterAccess> parameters, ResizeFunction resize,
                StartTimerFunction startTimer, MarkDirtyFunction markDirty,
                WatchDescriptorFunction watchDescriptor = nullptr);

  // The instance's parameters; without them every id names no parameter.
  const EditorParameterAccess& Parameters() const;
  // Asks the host to give the view this size; the size takes effect when the host answers
  // with a resize. "not implemented" once the view is gone; without a host frame the error
  // carries the host's answer ("host resizeView returned 1").
  Error RequestResize(EditorSize size) const;
  // Runs `tick` every `interval` (rounded up to whole milliseconds) on the host's run loop while
  // the editor is attached. "invalid argument" for no tick or an interval of 0 or less.
  Result<StopTimerFunction> StartTimer(std::chrono::nanoseconds interval,
                                       std::function<void()> tick) const;
  // Asks the host to mark the project as modified.
  Error MarkDirty() const;
  // Runs `ready` on the host's run loop whenever the file descriptor `fd` (the window system's
  // connection) has data to read, while the editor is attached. Some run loops wake only for
  // such descriptors; others have no use for them and refuse ("not implemented"), and then the
  // timer alone drives the editor. "invalid argument" for no function or a negative `fd`.
  // Stopped with the returned function, as a timer.
  Result<StopTimerFunction> WatchDescriptor(int fd, std::function<void()> ready) const;

 private:
  std::shared_ptr<const EditorParameterAccess> parameters_;
  ResizeFunction resize_;
  StartTimerFunction startTimer_;
  MarkDirtyFunction markDirty_;
  WatchDescriptorFunction watchDescriptor_;
};

}  // namespace corvan::plugin
