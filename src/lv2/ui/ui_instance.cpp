// Creating the LV2 UI's editor in the host's parent window, its idle calls and port events.
#include "lv2/ui/ui_instance.h"

#include <cstring>
#include <utility>

#include "errors/format.h"
#include "framework/param/registry.h"
#include "framework/plugin/capabilities.h"
#include "framework/stream/error_codes.h"
#include "lv2/class_list.h"
#include "lv2/ui/control_ports.h"

namespace corvan::lv2::ui {

const Error ErrNoEditor = Error::New("the plug-in offers no editor");

namespace {

const plugin::EditorPlatform x11Platform = "X11EmbedWindowID";

}  // namespace

uiInstance::uiInstance(std::unique_ptr<plugin::Processor> processor,
                       std::shared_ptr<portParameters> ports, const hostFeatures& host)
    : processor_(std::move(processor)),
      ports_(std::move(ports)),
      host_(host),
      self_(std::make_shared<uiInstance*>(this)) {}

// Builds a processor of the UI's own, pairs its parameters with the control ports, then creates,
// scales and attaches the editor. On any error the partly built instance is destroyed on return
// and nothing reaches the host.
Result<std::unique_ptr<uiInstance>> uiInstance::Create(plugin::Plugin& plugin, portWriter writer,
                                                       const hostFeatures& host) {
  std::unique_ptr<plugin::Processor> processor = plugin.CreateProcessor();
  // A null processor also casts to null, so it ends in ErrNoEditor as well.
  auto* provider = dynamic_cast<plugin::EditorProvider*>(processor.get());
  if (provider == nullptr) return {nullptr, ErrNoEditor};
  auto [controls, portsErr] = controlPorts(*processor);
  if (portsErr) return {nullptr, portsErr};
  writer.touch = host.touch;
  auto ports = std::make_shared<portParameters>(std::move(controls), writer);
  std::unique_ptr<uiInstance> made(new uiInstance(std::move(processor), ports, host));

  // The editor's callbacks hold only a weak reference to the instance's cell. Once the cell is
  // gone or the destructor has set it to null, they return ErrNotImplemented and do not touch the
  // instance.
  std::weak_ptr<uiInstance*> self = made->self_;
  plugin::EditorContext context(
      ports,
      [self](plugin::EditorSize size) -> Error {
        auto instance = self.lock();
        if (!instance || *instance == nullptr) return ErrNotImplemented;
        return (*instance)->requestResize(size);
      },
      [self](std::chrono::nanoseconds interval,
             std::function<void()> tick) -> Result<plugin::StopTimerFunction> {
        auto instance = self.lock();
        if (!instance || *instance == nullptr) return {nullptr, ErrNotImplemented};
        // An interval of zero or less would be due at every idle call, and an empty tick would
        // throw when called.
        if (!tick || interval.count() <= 0) return {nullptr, ErrInvalidArgument};
        return {(*instance)->timers_.Start(interval, std::move(tick)), {}};
      },
      // The host sees every edit on its control ports and marks its project itself.
      [] { return Error(); });
  made->view_ = provider->CreateEditor(context);
  if (!made->view_ || !made->view_->SupportsPlatform(x11Platform)) return {nullptr, ErrNoEditor};
  // Set before attach, so that the editor already has its scale when InitialSize is read and sent
  // to the host.
  if (host.scale > 0) {
    if (auto* scalable = dynamic_cast<plugin::ScalableEditor*>(made->view_.get())) {
      // A scale the editor cannot show leaves it at its normal size rather than without one.
      if (Error err = scalable->SetScaleFactor(host.scale)) {
        writeDiagnostic(Sprintf("corvan: lv2 ui: content scale %v: %v\n", host.scale, err));
      }
    }
  }
  // Attached before returning, since instantiate asks for Widget() right after Create.
  if (Error err = made->attach()) return {nullptr, err};
  return {std::move(made), {}};
}

// The cell is cleared first, so that a resize or timer request made during teardown is refused.
// The view goes before the timers are cleared, so it can still stop its own.
uiInstance::~uiInstance() {
  *self_ = nullptr;
  if (view_) view_->Remove();
  view_.reset();
  timers_.StopAll();
}

Error uiInstance::attach() {
  if (Error err = view_->Attach(x11Platform, host_.parent)) return Errorf("attach: %w", err);
  // Set only after Attach succeeded, so a failed Show can be tried again. The host's answer to the
  // initial size is ignored, whereas requestResize treats a refusal as an error.
  shown_ = true;
  const plugin::EditorSize size = view_->InitialSize();
  if (host_.resize != nullptr && host_.resize->ui_resize != nullptr) {
    host_.resize->ui_resize(host_.resize->handle, size.Width, size.Height);
  }
  return {};
}

// Asks the host first and leaves the view at its old size if the host refuses. While CreateEditor
// is still running view_ is null, so a request made then reaches only the host.
Error uiInstance::requestResize(plugin::EditorSize size) {
  if (host_.resize != nullptr && host_.resize->ui_resize != nullptr) {
    const int answer = host_.resize->ui_resize(host_.resize->handle, size.Width, size.Height);
    if (answer != 0) return Errorf("host ui_resize returned %d", answer);
  }
  // The host sizes its own widget; our window inside it follows at once.
  return view_ ? view_->Resize(size) : Error();
}

uintptr_t uiInstance::Widget() const {
  auto* windowed = dynamic_cast<plugin::NativeWindowEditor*>(view_.get());
  return windowed != nullptr ? windowed->NativeWindow() : 0;
}

void uiInstance::PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format,
                           const void* buffer) {
  // Only format 0, a single float, is understood; events of another format or size are dropped.
  // The copy avoids assuming that the host's buffer is aligned.
  if (format != 0 || bufferSize != sizeof(float) || buffer == nullptr) return;
  float plain = 0;
  std::memcpy(&plain, buffer, sizeof plain);
  // The panel compares what it painted with the values on its next tick and repaints then.
  ports_->SetPortValue(port, plain);
}

int uiInstance::Idle() {
  // Timers run before the window is checked, so a window closed by a tick is reported in the same
  // call. A hidden UI has no window to lose and answers 0, and its timers keep running.
  timers_.Idle(idleTimers::Clock::now());
  return shown_ && Widget() == 0 ? 1 : 0;
}

int uiInstance::Show() {
  // Create has already attached the editor, so a first Show does nothing; it attaches again only
  // after Hide.
  if (shown_) return 0;
  if (Error err = attach()) {
    writeDiagnostic(Sprintf("corvan: lv2 ui: show: %v\n", err));
    return 1;
  }
  return 0;
}

int uiInstance::Hide() {
  if (!shown_) return 0;
  // Takes the editor out of the parent window but keeps the object, which attach puts back on the
  // next Show.
  view_->Remove();
  shown_ = false;
  return 0;
}

// The host's request, so ui_resize is not called back. An editor that limits its size gets the
// constrained one; a size below 1 or an error from the view answers 1.
int uiInstance::HostResize(int width, int height) {
  if (width < 1 || height < 1) return 1;
  plugin::EditorSize size{width, height};
  if (auto* resizable = dynamic_cast<plugin::ResizableEditor*>(view_.get())) {
    size = resizable->ConstrainSize(size);
  }
  return view_->Resize(size) ? 1 : 0;
}

}  // namespace corvan::lv2::ui
