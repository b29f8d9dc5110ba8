// The editor view bridge: the plug-in side of one host plug view. It keeps the size agreed with
// the host, the attachment state and the timers the editor started, and turns the plug-view
// handlers' calls into calls on the product's EditorView. [UI thread] only; no lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "bridge/handlers.h"
#include "bridge/instance_registry.h"
#include "framework/editor/editor.h"

namespace corvan::bridge {

class componentImpl;

enum class editorAttachment : uint8_t {
  editorDetached = 0,
  editorAttaching = 1,
  editorAttached = 2,
  editorRemoving = 3,
};

inline constexpr vst3::tresult editorOK = vst3::kResultOk;
inline constexpr vst3::tresult editorFalse = vst3::kResultFalse;

class editorViewBridge;

class editorViewBridge : public std::enable_shared_from_this<editorViewBridge> {
 public:
  editorViewBridge(std::shared_ptr<componentWrapper> wrapper, componentImpl& component);
  ~editorViewBridge();

  // View creation for BridgeEditControllerCreateView: the new view id, or 0 when the processor
  // offers no editor, declines, or gives an unusable initial size.
  static HandleID create(const std::shared_ptr<componentWrapper>& wrapper, void* native,
                         uint8_t* scalable);

  vst3::tresult supportsPlatform(const char* type);
  vst3::tresult attach(uintptr_t parent, const char* type);
  vst3::tresult remove();
  // The host-side view is going away: no more host services, the editor removed, every timer
  // stopped.
  void destroy();
  vst3::tresult getSize(vst3::ViewRect* rect) const;
  // `size` is editorSize(rect), checked by the caller; for resize both sides are at least 1.
  vst3::tresult resize(const vst3::ViewRect& rect, plugin::EditorSize size);
  vst3::tresult canResize();
  vst3::tresult constrainSize(vst3::ViewRect* rect, plugin::EditorSize size);
  vst3::tresult wheel(float distance);
  vst3::tresult key(plugin::EditorKey key, bool down);
  vst3::tresult focus(bool focused);
  // `factor` is positive and finite, checked by the caller.
  vst3::tresult scale(float factor);

  // The services behind EditorContext::RequestResize, StartTimer and WatchDescriptor. A watch
  // is kept and stopped with the timers.
  Error requestResize(plugin::EditorSize size);
  Result<plugin::StopTimerFunction> startTimer(std::chrono::nanoseconds interval,
                                               std::function<void()> tick);
  Result<plugin::StopTimerFunction> watchDescriptor(int fd, std::function<void()> ready);
  void stopTimers();

  editorAttachment attachment() const { return attachment_; }

 private:
  // A timer or watch that `registerWithHost` registers under a new timer id (null: refused),
  // while the view is framed and attaching or attached.
  Result<plugin::StopTimerFunction> startRegistration(
      std::function<void()> tick, const std::function<void*(HandleID)>& registerWithHost);
  // Stops one timer if it is still running; false when it was already stopped.
  bool stopTimer(HandleID timerID);
  // attachment must be editorAttached.
  void detachEditor();
  plugin::EditorInput* input() const;

  // Declared first so the editor, which may refer to the instance, goes before it.
  std::shared_ptr<componentWrapper> wrapper_;
  componentImpl& component_;  // its host-call observer hears createView, attached, removed
  std::unique_ptr<plugin::EditorView> view_;
  void* native_ = nullptr;  // the host-side PlugView; null once the view is being destroyed
  vst3::ViewRect rect_{};   // the size last agreed with the host
  editorAttachment attachment_ = editorAttachment::editorDetached;
  // Running timers by timer id, each with the host timer it stops.
  std::map<HandleID, void*> timers_;
};

// The width and height of a host rectangle, computed in 64 bits; false when either does not fit
// in a signed 32-bit number.
bool editorSize(const vst3::ViewRect& rect, plugin::EditorSize* size);

// Whole milliseconds for a timer interval, a remainder counting as one more (1 ns -> 1 ms).
uint64_t timerMilliseconds(std::chrono::nanoseconds interval);

// The parameter access an editor of this instance gets. It holds the instance weakly.
std::shared_ptr<const plugin::EditorParameterAccess> editorParametersFor(
    const std::shared_ptr<componentWrapper>& wrapper);

}  // namespace corvan::bridge
