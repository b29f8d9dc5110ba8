// The kit's test host: the recording content, the plug-in that makes kit editors, and the
// plug-view calls a host makes.
#include "kit_fixture.h"

#include "bridge/class_id.h"
#include "bridge/handlers.h"
#include "errors/format.h"
#include "framework/plugin/capabilities.h"
#include "framework/plugin/registration.h"

namespace corvan::editorkit {

// Records what a kit editor asks of its content and gives tests the calls with which to drive that
// editor. Content calls go to a shared probe and to the log that the parameters also write, so one
// list shows the order of edits, events and paints. In KitTest the registered plug-in's processor
// calls a make function set in SetUp; tests then go from createView to attach, feed input and
// release the instance. DirectKitTest leaves the plug-in tables out and answers resize and timer
// requests from its own fields. Both tear-downs release the editor first and then look for
// anything left open.
bool RecordingContent::Event(Kit& kit, const native::Event& event) {
  probe_->events.push_back(event);
  note(Sprintf("Event %d", static_cast<int>(event.Kind)));
  if (probe_->onEvent) probe_->onEvent(kit, event);
  // Read after the hook has run, so onEvent can still change the answer for the very event it is
  // handling.
  return probe_->used;
}

void RecordingContent::Paint(Frame& frame) {
  constexpr uint8_t mark = 0xA5;
  std::vector<uint8_t>& pixels = frame.RGBA->Pix;
  // The last byte is read before it is marked, so a paint counts as reused only if an earlier
  // paint left 0xA5 in the same pixels. An onPaint that fills the whole image overwrites the mark,
  // and the next paint then reads as not reused.
  const bool reused = !pixels.empty() && pixels.back() == mark;
  if (!pixels.empty()) pixels.back() = mark;
  probe_->paints.push_back(
      {reused, frame.RGBA->Width, frame.RGBA->Height, frame.ScaleX, frame.ScaleY});
  note("Paint");
  if (probe_->onPaint) probe_->onPaint(frame);
}

void RecordingContent::Attached(Kit& kit) {
  note("Attached");
  if (probe_->onAttached) probe_->onAttached(kit);
}

void RecordingContent::Detached(Kit&) { note("Detached"); }

// Ticks are counted but not logged; otherwise each timer round would add an entry and the exact
// log comparisons would fail.
void RecordingContent::Tick(Kit& kit) {
  ++probe_->ticks;
  if (probe_->onTick) probe_->onTick(kit);
}

bool RecordingContent::HostKey(Kit&, plugin::EditorKey key, bool down) {
  probe_->hostKeys.push_back(key);
  note(down ? "HostKey down" : "HostKey up");
  return probe_->hostKeyAnswer;
}

namespace {

// A processor with no buses, parameters, latency or tail. Its one real task is CreateEditor, which
// it passes to the plug-in it refers to; that plug-in must outlive it, as only a reference is
// kept.
class KitProcessor final : public plugin::Processor, public plugin::EditorProvider {
 public:
  explicit KitProcessor(KitPlugin& owner) : owner_(owner) {}
  std::shared_ptr<bus::Configuration> GetBuses() override { return nullptr; }
  int32_t GetLatencySamples() override { return 0; }
  std::shared_ptr<param::Registry> GetParameters() override { return nullptr; }
  int32_t GetTailSamples() override { return 0; }
  Error Initialize(double, int32_t) override { return {}; }
  void ProcessAudio(process::Context&) override {}
  Error SetActive(bool) override { return {}; }
  std::unique_ptr<plugin::EditorView> CreateEditor(const plugin::EditorContext& context) override;

 private:
  KitPlugin& owner_;
};

}  // namespace

// Stays outside the unnamed namespace because the header forward-declares this class for the
// fixture's plugin_ member.
class KitPlugin final : public plugin::Plugin {
 public:
  std::unique_ptr<plugin::Processor> CreateProcessor() override {
    return std::make_unique<KitProcessor>(*this);
  }
  plugin::Info GetInfo() override { return plugin::Info{"test.kit", "Kit", "1.0.0", "Test", "Fx"}; }

  KitTest* test = nullptr;
  std::function<std::unique_ptr<plugin::EditorView>(const plugin::EditorContext&)> make;
  // Not owned: it points into the editor handed out by the latest CreateEditor and is stale once
  // that editor is destroyed.
  plugin::EditorView* last = nullptr;
};

namespace {
// Defined down here because it uses members of KitPlugin, which is only a declared name where the
// processor class is written.
std::unique_ptr<plugin::EditorView> KitProcessor::CreateEditor(
    const plugin::EditorContext& context) {
  auto editor = owner_.make(context);
  owner_.last = editor.get();
  return editor;
}
}  // namespace

void KitTest::SetUp() {
  content->log = &log;
  parameters.values = {{3, 0.25}};
  windows = memory;
  plugin_ = std::make_shared<KitPlugin>();
  // Captures the fixture, not copies of its fields, so options and windows are read each time an
  // editor is made. A test can therefore change them after SetUp, as long as it does so before the
  // editor is created.
  plugin_->make = [this](const plugin::EditorContext& context) {
    return New(context, std::make_shared<RecordingContent>(content), options, windows);
  };
  ASSERT_FALSE(plugin::RegisterClasses({plugin_}));
}

// Gives back the three references createView took, the view first. The pointers are cleared, so a
// second call does nothing and TearDown can follow a test that already released. A test that
// releases the view itself must set view to null, or it would be released twice here.
void KitTest::releaseInstance() {
  if (view != nullptr) view->vtbl->unknown.release(view);
  if (controller_ != nullptr) controller_->vtbl->base.unknown.release(controller_);
  if (component_ != nullptr) component_->vtbl->base.unknown.release(component_);
  view = nullptr;
  controller_ = nullptr;
  component_ = nullptr;
}

void KitTest::TearDown() {
  // Must come before the checks, so that they count only what outlived the instance.
  releaseInstance();
  EXPECT_EQ(host.frameReferences(), 0) << "a frame reference was not given back";
  EXPECT_EQ(host.loopReferences(), 0) << "a run-loop reference was not given back";
  EXPECT_TRUE(host.timers().empty()) << "a timer is still registered";
  for (const auto& opened : memory->Opened) {
    EXPECT_TRUE(opened->Closed()) << "a window was left open";
  }
}

void KitTest::createView() {
  // The class id is computed from the same "test.kit" text that GetInfo reports; if the two
  // differed, no instance would be found for it.
  bridge::Digest cid = bridge::generateDeterministicUID("test.kit");
  component_ = static_cast<vst3::IComponent*>(
      BridgeCreateInstance(reinterpret_cast<const char*>(cid.data())));
  ASSERT_NE(component_, nullptr);
  void* controller = nullptr;
  // The controller comes with a reference of its own, apart from the component's, which is why
  // releaseInstance releases both.
  ASSERT_EQ(
      component_->vtbl->base.unknown.queryInterface(
          component_, reinterpret_cast<const char*>(vst3::kIEditControllerIid.bytes), &controller),
      vst3::kResultOk);
  controller_ = static_cast<vst3::IEditController*>(controller);
  view = controller_->vtbl->createView(controller_, "editor");
  ASSERT_NE(view, nullptr);
  // The frame is set before any attach, so the view already has a host to ask for resizes and
  // timers.
  ASSERT_EQ(view->vtbl->setFrame(view, host.frame()), vst3::kResultOk);
}

vst3::tresult KitTest::attach(uintptr_t parent) {
  return view->vtbl->attached(view, reinterpret_cast<void*>(parent), "X11EmbedWindowID");
}

vst3::tresult KitTest::removed() { return view->vtbl->removed(view); }

vst3::tresult KitTest::onSize(int32_t width, int32_t height) {
  vst3::ViewRect rect{0, 0, width, height};
  return view->vtbl->onSize(view, &rect);
}

// Asks the view for its scaling interface on each call and gives that reference back before
// returning, so the tear-down counts stay right. The check is an EXPECT because an ASSERT cannot
// stand in a function that returns a value.
vst3::tresult KitTest::scale(float factor) {
  void* object = nullptr;
  EXPECT_EQ(view->vtbl->unknown.queryInterface(
                view, reinterpret_cast<const char*>(vst3::kIPlugViewContentScaleSupportIid.bytes),
                &object),
            vst3::kResultOk);
  auto* support = static_cast<vst3::IPlugViewContentScaleSupport*>(object);
  vst3::tresult result = support->vtbl->setContentScaleFactor(support, factor);
  support->vtbl->unknown.release(support);
  return result;
}

vst3::tresult KitTest::wheel(float distance) { return view->vtbl->onWheel(view, distance); }

vst3::tresult KitTest::focus(bool focused) { return view->vtbl->onFocus(view, focused ? 1 : 0); }

vst3::tresult KitTest::keyDown(char16_t character, int16_t code, int16_t modifiers) {
  return view->vtbl->onKeyDown(view, character, code, modifiers);
}

plugin::EditorView& KitTest::editor() { return *plugin_->last; }

// Still answers after the window has closed, which lets tests check Closed() following removed().
MemoryWindow& KitTest::window() {
  EXPECT_NE(memory->Last(), nullptr) << "no window was opened";
  return *memory->Last();
}

std::vector<native::EventKind> KitTest::kinds() const {
  std::vector<native::EventKind> seen;
  for (const native::Event& event : content->events) seen.push_back(event.Kind);
  return seen;
}

void DirectKitTest::SetUp() {
  content->log = &log;
  parameters.values = {{3, 0.25}};
}

// The services capture this host and the log by reference, so both must outlive the context and
// the editor made with it.
plugin::EditorContext ScriptedHost::context(std::vector<std::string>& log) {
  return plugin::EditorContext(
      nullptr,
      [this, &log](plugin::EditorSize size) {
        log.push_back(Sprintf("RequestResize %dx%d", size.Width, size.Height));
        resizeRequests.push_back(size);
        // The hook runs after the request is stored and before the answer is read, so it can look
        // at the request, resize the editor from inside the call or change the answer.
        if (duringResize) duringResize();
        return resizeAnswer;
      },
      [this, &log](std::chrono::nanoseconds interval,
                   std::function<void()> tick) -> Result<plugin::StopTimerFunction> {
        log.push_back("StartTimer");
        intervals.push_back(interval);
        if (duringStartTimer) duringStartTimer();
        // A refused timer leaves its interval and log entry behind but stores no tick, so tick()
        // has nothing to call.
        if (timerError) return {nullptr, timerError};
        tickFunction = std::move(tick);
        return {[this, &log] {
                  log.push_back("StopTimer");
                  ++stops;
                  // An empty function is the sign that the timer was stopped; TearDown checks for
                  // it.
                  tickFunction = nullptr;
                },
                {}};
      },
      nullptr);
}

void DirectKitTest::make() {
  // The new editor is built before the assignment destroys an earlier one, so a test may call
  // make() repeatedly. Each editor gets a new content around the same probe.
  editor = New(context(log), std::make_shared<RecordingContent>(content), options, memory);
  ASSERT_NE(editor, nullptr);
}

void DirectKitTest::TearDown() {
  editor.reset();
  EXPECT_FALSE(tickFunction) << "a timer is still running";
  for (const auto& opened : memory->Opened) {
    EXPECT_TRUE(opened->Closed()) << "a window was left open";
  }
}

}  // namespace corvan::editorkit
