// EditorContext: forwards an editor's requests to the functions its view bound, and answers
// "not implemented" for any it was not given.
#include <utility>

#include "framework/editor/editor.h"
#include "framework/stream/error_codes.h"

namespace corvan::plugin {
namespace {

// The parameters of a context that has none: no id names a parameter.
class NoParameters final : public EditorParameterAccess {
 public:
  // The false is what tells an unknown id from a parameter whose value really is 0.
  std::pair<double, bool> Normalized(uint32_t) const override { return {0.0, false}; }
  Error BeginEdit(uint32_t) const override { return ErrInvalidArgument; }
  Error PerformEdit(uint32_t, double) const override { return ErrInvalidArgument; }
  Error EndEdit(uint32_t) const override { return ErrInvalidArgument; }
};

}  // namespace

// Any argument may be empty; the methods below test for that at each call.
EditorContext::EditorContext(std::shared_ptr<const EditorParameterAccess> parameters,
                             ResizeFunction resize, StartTimerFunction startTimer,
                             MarkDirtyFunction markDirty, WatchDescriptorFunction watchDescriptor)
    : parameters_(std::move(parameters)),
      resize_(std::move(resize)),
      startTimer_(std::move(startTimer)),
      markDirty_(std::move(markDirty)),
      watchDescriptor_(std::move(watchDescriptor)) {}

const EditorParameterAccess& EditorContext::Parameters() const {
  // A function-local static lives until the program ends, so the returned reference stays valid
  // even after the context is gone. A reference to real parameters lasts only while some owner
  // keeps them alive.
  static const NoParameters none;
  return parameters_ ? *parameters_ : none;
}

Error EditorContext::RequestResize(EditorSize size) const {
  // Calling an empty std::function throws std::bad_function_call, so a missing binding is turned
  // into an error value first.
  if (!resize_) return ErrNotImplemented;
  return resize_(size);
}

Result<StopTimerFunction> EditorContext::StartTimer(std::chrono::nanoseconds interval,
                                                    std::function<void()> tick) const {
  if (!startTimer_) return {nullptr, ErrNotImplemented};
  return startTimer_(interval, std::move(tick));
}

Result<StopTimerFunction> EditorContext::WatchDescriptor(int fd,
                                                         std::function<void()> ready) const {
  // Arguments are judged before the binding, so a negative descriptor gives "invalid argument"
  // even in a context without host services. Descriptor 0 is accepted.
  if (!ready || fd < 0) return {nullptr, ErrInvalidArgument};
  if (!watchDescriptor_) return {nullptr, ErrNotImplemented};
  return watchDescriptor_(fd, std::move(ready));
}

Error EditorContext::MarkDirty() const {
  if (!markDirty_) return ErrNotImplemented;
  return markDirty_();
}

}  // namespace corvan::plugin
