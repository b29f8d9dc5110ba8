// A host for the editor kit: an instance whose processor makes kit editors around a recording
// content, reached through IEditController::createView and the plug-view tables as a host
// does, with the fake plug frame's run loop for ticks and in-memory windows (or the X11 window)
// for the kit's window. At the end of every test nothing may hold a frame reference or a timer.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editorkit/editorkit.h"
#include "editorkit/memory_window.h"
#include "framework/plugin/plugin.h"
#include "support/view/fake_plug_frame.h"
#include "support/view/recording_parameters.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/plug_view.h"

namespace corvan::editorkit {

// An event of `kind` at window pixel (x, y).
inline native::Event eventOf(native::EventKind kind, double x = 0, double y = 0) {
  native::Event event;
  event.Kind = kind;
  event.X = x;
  event.Y = y;
  return event;
}

// What the content heard and painted, and how it answers. `log` is shared with the parameters
// so that the order of host edits and content calls shows.
struct ContentProbe {
  std::vector<std::string>* log = nullptr;
  std::vector<native::Event> events;
  struct Paint {
    // The image still held the mark of an earlier paint: it was reused, not made anew.
    bool reused;
    int32_t width, height;
    double scaleX, scaleY;
  };
  std::vector<Paint> paints;
  int ticks = 0;
  plugin::EditorSize logical{320, 196};
  bool used = true;
  bool hostKeyAnswer = true;
  std::vector<plugin::EditorKey> hostKeys;
  std::function<void(Kit&, const native::Event&)> onEvent;
  std::function<void(Kit&)> onAttached, onTick;
  std::function<void(Frame&)> onPaint;
};

// A content with every optional extra.
class RecordingContent final : public Content, public Attacher, public Ticker, public HostKeys {
 public:
  explicit RecordingContent(std::shared_ptr<ContentProbe> probe) : probe_(std::move(probe)) {}
  bool Event(Kit& kit, const native::Event& event) override;
  plugin::EditorSize LogicalSize() override { return probe_->logical; }
  void Paint(Frame& frame) override;
  void Attached(Kit& kit) override;
  void Detached(Kit& kit) override;
  void Tick(Kit& kit) override;
  bool HostKey(Kit& kit, plugin::EditorKey key, bool down) override;

 private:
  void note(const std::string& what) { probe_->log->push_back(what); }
  std::shared_ptr<ContentProbe> probe_;
};

// The plug-in class whose processor makes kit editors with the fixture's options and windows.
class KitPlugin;

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the instance and its view with the current `options`; the frame is set.
  void createView();
  // Releases the view and the instance, as a host closing the plug-in does.
  void releaseInstance();
  vst3::tresult attach(uintptr_t parent = 0x4A00001);
  vst3::tresult removed();
  vst3::tresult onSize(int32_t width, int32_t height);
  vst3::tresult scale(float factor);
  vst3::tresult wheel(float distance);
  vst3::tresult focus(bool focused);
  vst3::tresult keyDown(char16_t character, int16_t code, int16_t modifiers);
  // One run-loop round: every registered timer fires once.
  void tick() { host.fireAll(); }
  // The editor the bridge holds (to call it as only a host or a content could).
  plugin::EditorView& editor();
  // The last in-memory window opened.
  MemoryWindow& window();
  // Events and paints the content saw, and the order of edits and content calls.
  std::vector<native::EventKind> kinds() const;

  Options options;
  std::shared_ptr<WindowOpener> windows;  // memory windows unless a test sets another
  std::shared_ptr<MemoryWindows> memory = std::make_shared<MemoryWindows>();
  testing::RecordingParameters parameters;
  // Host edits and content calls, in order.
  std::vector<std::string>& log = parameters.calls;
  std::shared_ptr<ContentProbe> content = std::make_shared<ContentProbe>();
  ParamDrag drag{&parameters};
  testing::FakePlugFrame host;
  vst3::IPlugView* view = nullptr;

 private:
  std::shared_ptr<KitPlugin> plugin_;
  vst3::IComponent* component_ = nullptr;
  vst3::IEditController* controller_ = nullptr;
};

// A scripted host for the kit on its own: the resize and timer services are functions of the
// test, so that error texts and every step's generation check show directly.
struct ScriptedHost {
  // A context whose services are this host's; calls are noted in `log`.
  plugin::EditorContext context(std::vector<std::string>& log);
  // One timer tick, when a timer runs.
  void tick() {
    if (tickFunction) tickFunction();
  }

  std::vector<plugin::EditorSize> resizeRequests;
  Error resizeAnswer;
  std::function<void()> duringResize, duringStartTimer;
  Error timerError;
  std::vector<std::chrono::nanoseconds> intervals;
  std::function<void()> tickFunction;  // the running timer's tick; empty once stopped
  int stops = 0;
};

// The kit on its own, with a scripted host and in-memory windows.
class DirectKitTest : public ::testing::Test, public ScriptedHost {
 public:
  void SetUp() override;
  void TearDown() override;
  // The editor with the current `options`.
  void make();
  MemoryWindow& window() { return *memory->Last(); }
  Error attach() { return editor->Attach("X11EmbedWindowID", 1); }
  Error scale(float factor) {
    return dynamic_cast<plugin::ScalableEditor&>(*editor).SetScaleFactor(factor);
  }
  plugin::EditorInput& input() { return dynamic_cast<plugin::EditorInput&>(*editor); }

  Options options;
  std::shared_ptr<MemoryWindows> memory = std::make_shared<MemoryWindows>();
  testing::RecordingParameters parameters;
  std::vector<std::string>& log = parameters.calls;
  std::shared_ptr<ContentProbe> content = std::make_shared<ContentProbe>();
  ParamDrag drag{&parameters};
  std::unique_ptr<plugin::EditorView> editor;
};

}  // namespace corvan::editorkit
