// The editor's life with a window: New, attaching with its generation checks, removing, the
// tracked drags, and the Kit operations that reach the window.
#include <algorithm>
#include <utility>

#include "editorkit/editorkit.h"
#include "editorkit/errors.h"
#include "editorkit/view.h"

namespace corvan::editorkit {
namespace {
const plugin::EditorPlatform x11Platform = "X11EmbedWindowID";
}

std::unique_ptr<plugin::EditorView> New(const plugin::EditorContext& context,
                                        std::shared_ptr<Content> content, Options options,
                                        std::shared_ptr<WindowOpener> windows) {
  if (!content || !windows) return nullptr;
  if (options.Constrain) {
    return std::make_unique<resizableView>(context, std::move(content), std::move(options),
                                           std::move(windows));
  }
  return std::make_unique<view>(context, std::move(content), std::move(options),
                                std::move(windows));
}

view::view(const plugin::EditorContext& context, std::shared_ptr<Content> shown, Options options,
           std::shared_ptr<WindowOpener> opener)
    : ctx(context),
      content(std::move(shown)),
      attacher(dynamic_cast<Attacher*>(content.get())),
      ticker(dynamic_cast<Ticker*>(content.get())),
      hostKeys(dynamic_cast<HostKeys*>(content.get())),
      opts(WithDefaults(std::move(options))),
      windows(std::move(opener)),
      size(content->LogicalSize()),
      target(size) {}

view::~view() { Remove(); }

bool view::SupportsPlatform(const plugin::EditorPlatform& platform) {
  if (platform != x11Platform) return false;
  return opts.Platforms.empty() ||
         std::find(opts.Platforms.begin(), opts.Platforms.end(), platform) != opts.Platforms.end();
}

Error view::Attach(const plugin::EditorPlatform& platform, uintptr_t parent) {
  if (!SupportsPlatform(platform) || parent == 0 || win) return ErrInvalidAttachment;
  releaseClosedWindows();
  const uint64_t g = ++gen;
  native::Options windowOptions;
  windowOptions.Size = {size.Width, size.Height};
  windowOptions.Title = opts.Title;
  windowOptions.Input = opts.Input;
  windowOptions.Background = opts.Background;
  windowOptions.Handler = [this](native::Window* window, const native::Event& event) {
    return handle(window, event);
  };
  auto [opened, openErr] = windows->Open(platform, parent, windowOptions);
  if (openErr) return openErr;
  win = std::move(opened);

  // On X11 the timer is what pumps the window's events: without it there is no editor.
  // A tick of this attachment's timer that a host delivers after it was stopped reaches nothing.
  auto [stopTimer, timerErr] = ctx.StartTimer(opts.Tick, [this, g] {
    if (gen == g) tick();
  });
  if (gen != g) {
    if (stopTimer) stopTimer();
    return ErrRemovedDuringTimerRegistration;
  }
  if (timerErr) {
    Remove();
    return timerErr;
  }
  stop = std::move(stopTimer);

  // Run loops that wake only for descriptors need the window's; the others refuse it, and the
  // timer alone pumps. Events arrive on the same tick either way.
  if (const int fd = win->Descriptor(); fd >= 0) {
    auto [stopWatching, watchErr] = ctx.WatchDescriptor(fd, [this, g] {
      if (gen == g) tick();
    });
    if (gen != g) {
      if (stopWatching) stopWatching();
      return ErrRemovedDuringTimerRegistration;
    }
    if (!watchErr) stopWatch = std::move(stopWatching);
  }

  // A scale set before attaching: ask for the scaled size now that there is a window for it.
  if (target != size) {
    const plugin::EditorSize wanted = target;
    if (ctx.RequestResize(wanted) && gen == g && target == wanted) target = size;
  }
  if (gen != g) return ErrRemovedDuringAttachment;
  if (win->Closed() || !win->Alive()) {
    Remove();
    return ErrParentDestroyedDuringAttachment;
  }
  if (attacher != nullptr) {
    attacher->Attached(*this);
    if (gen != g) return ErrRemovedDuringAttachment;
  }
  dirty = true;
  flush();
  return {};
}

void view::Remove() {
  if (!win) return;
  plugin::StopTimerFunction stopTimer = std::move(stop);
  plugin::StopTimerFunction stopWatching = std::move(stopWatch);
  ++gen;
  std::unique_ptr<native::Window> closing = std::move(win);
  stop = nullptr;
  stopWatch = nullptr;
  frame = Image{};
  if (stopWatching) stopWatching();
  if (stopTimer) stopTimer();
  if (!closing->Closed()) closing->Close();
  closedWindows.push_back(std::move(closing));
  releaseClosedWindows();
  endTracked();
  if (attacher != nullptr) attacher->Detached(*this);
}

void view::releaseClosedWindows() {
  if (delivering == 0) closedWindows.clear();
}

void view::endTracked() {
  // A copy: the host's EndEdit may call back into the editor.
  const std::vector<ParamDrag*> drags = tracked;
  for (ParamDrag* drag : drags) {
    if (!drag->Active()) continue;
    drag->End();
    ReleaseCapture();
  }
}

bool view::Capture() { return win ? win->Capture() : false; }

void view::ReleaseCapture() {
  if (win) win->ReleaseCapture();
}

void view::Track(ParamDrag* drag) {
  if (drag == nullptr) return;
  if (std::find(tracked.begin(), tracked.end(), drag) == tracked.end()) tracked.push_back(drag);
}

void view::Untrack(ParamDrag* drag) { std::erase(tracked, drag); }

}  // namespace corvan::editorkit
