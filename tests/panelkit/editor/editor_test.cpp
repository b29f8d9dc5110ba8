// The panel editor between the kit and the panel: the keys the host forwards, the window
// operations the panel asks for, and the drop-down list's pop-up with its scaling.
#include "panelkit/editor/editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "panelkit/editor/host_keys.h"
#include "panelkit/editor/log.h"
#include "panelkit/support/panel_fixture.h"

namespace corvan::panelkit {
namespace {

using testing::EditingParameters;

// A native window backend that records what it was asked; popups are windows of the same kind.
class RecordingBackend final : public native::Backend {
 public:
  explicit RecordingBackend(native::Size initial) : current(initial) {}
  native::Size current;
  bool refusePopups = false;
  int presents = 0;
  native::Size presented;
  std::string clipboard;
  int captures = 0;
  int focuses = 0;
  bool closed = false;
  std::vector<native::PopupOptions> popups;
  std::vector<std::shared_ptr<RecordingBackend>> popupBackends;

  bool alive() override { return !closed; }
  double backingScale() override { return 1; }
  bool capture() override { return ++captures > 0; }
  void close() override { closed = true; }
  void focus() override { ++focuses; }
  Result<std::unique_ptr<native::Window>> openPopup(native::Window* owner,
                                                    const native::PopupOptions& options) override {
    if (refusePopups) return {nullptr, Error::New("native: no popups today")};
    popups.push_back(options);
    auto window = std::make_unique<native::Window>(options.Handler, owner);
    popupBackends.push_back(std::make_shared<RecordingBackend>(options.Size));
    window->setBackend(popupBackends.back());
    return {std::move(window), {}};
  }
  Error present(const native::RGBA& image) override {
    ++presents;
    presented = {image.Rect.Dx(), image.Rect.Dy()};
    return {};
  }
  int pump(int) override { return 0; }
  void releaseCapture() override {}
  void requestClipboardText() override {}
  Error resize(native::Size size) override {
    current = size;
    return {};
  }
  Error setClipboardText(std::string_view text) override {
    clipboard = text;
    return {};
  }
  native::Size size() override { return current; }
  void detach() override {}
};

// The kit as the editor sees it: the window it has open (or none) and what it was asked.
class FakeKit final : public editorkit::Kit {
 public:
  native::Window* open = nullptr;
  int invalidated = 0;
  std::vector<editorkit::ParamDrag*> tracked;

  void Invalidate() override { ++invalidated; }
  bool Capture() override { return false; }
  void ReleaseCapture() override {}
  native::Window* Window() override { return open; }
  void Track(editorkit::ParamDrag* drag) override { tracked.push_back(drag); }
  void Untrack(editorkit::ParamDrag*) override {}
};

class EditorAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override { attach({640, 392}); }

  // The editor's kit window is `size` pixels; the layout is the reverb's 320 x 196.
  void attach(native::Size size) {
    auto [panel, err] = Panel::New(params, RegistrySource(registry), testing::reverbLayout());
    ASSERT_FALSE(err) << err.Text();
    panelOf = panel.get();
    content = std::make_unique<editor>(plugin::EditorContext(), std::move(panel));
    backend = std::make_shared<RecordingBackend>(size);
    window = std::make_unique<native::Window>(nullptr, nullptr);
    window->setBackend(backend);
    kit.open = window.get();
    content->Attached(kit);
  }
  native::Event event(native::EventKind kind, double x = 0, double y = 0) {
    native::Event made;
    made.Kind = kind;
    made.X = x;
    made.Y = y;
    if (kind == native::EventPointerDown || kind == native::EventPointerUp) {
      made.Button = native::ButtonLeft;
      made.Clicks = 1;
    }
    return made;
  }
  bool hostKey(int16_t code, uint16_t character = 0, int16_t modifiers = 0, bool down = true) {
    return content->HostKey(kit, {character, code, modifiers}, down);
  }

  std::shared_ptr<param::Registry> registry = testing::reverbParameters();
  EditingParameters params{registry};
  FakeKit kit;
  std::shared_ptr<RecordingBackend> backend;
  std::unique_ptr<native::Window> window;
  Panel* panelOf = nullptr;
  std::unique_ptr<editor> content;
};

constexpr int16_t keyTab = 2;
constexpr int16_t keyUp = 12;

TEST_F(EditorAdapterTest, AttachingTracksThePanelsDragAndSizesComeFromTheLayout) {
  ASSERT_EQ(kit.tracked.size(), 1u);
  EXPECT_EQ(kit.tracked[0], &panelOf->Drag());
  EXPECT_EQ(content->LogicalSize(), (plugin::EditorSize{320, 196}));
  EXPECT_EQ(content->scale(), 2);
  kit.open = nullptr;
  EXPECT_EQ(content->scale(), 1);
}

TEST_F(EditorAdapterTest, HostKeysMoveTheFocusedDialUntilTheWindowTakesKeysItself) {
  EXPECT_TRUE(hostKey(keyTab));
  EXPECT_EQ(panelOf->Focused(), &panelOf->At(0));
  const double before = registry->Get(testing::t60ID)->GetNormalized();
  EXPECT_TRUE(hostKey(keyUp));
  EXPECT_NEAR(registry->Get(testing::t60ID)->GetNormalized(), before + 0.01, 1e-12);
  EXPECT_EQ(params.calls.size(), 3u);  // one complete edit
  // A release means nothing to the controls when the layout has no input handler.
  EXPECT_FALSE(hostKey(keyUp, 0, 0, false));

  // The window's own key press: the host's copy of the same key is not handled again.
  content->Event(kit, event(native::EventKeyDown));
  EXPECT_FALSE(hostKey(keyUp));
  EXPECT_EQ(params.calls.size(), 3u);
  // Until the window loses the keyboard.
  content->Event(kit, event(native::EventFocusOut));
  EXPECT_TRUE(hostKey(keyTab));
  EXPECT_TRUE(hostKey(keyUp));
  EXPECT_EQ(params.calls.size(), 6u);
  // A new attachment starts with the host's keys again.
  content->Event(kit, event(native::EventKeyDown));
  content->Detached(kit);
  content->Attached(kit);
  EXPECT_TRUE(hostKey(keyTab));
}

TEST_F(EditorAdapterTest, AForwardedCtrlCCopiesTheSelectedEntryText) {
  // The T60 value field, in the kit's logical units: the entry opens with the number selected.
  content->Event(kit, event(native::EventPointerDown, 320.0 / 3, 131));
  content->Event(kit, event(native::EventPointerUp, 320.0 / 3, 131));
  ASSERT_TRUE(panelOf->Entry());
  const std::string number = toUTF8(panelOf->Entry()->text);
  EXPECT_EQ(number.rfind("500", 0), 0u) << number;
  EXPECT_TRUE(hostKey(0, 3, hostCommand));  // the control character, as some hosts send it
  EXPECT_EQ(backend->clipboard, number);
  backend->clipboard.clear();
  EXPECT_TRUE(hostKey(0, 'c', hostCommand));
  EXPECT_EQ(backend->clipboard, number);
}

TEST_F(EditorAdapterTest, TheListOpensScaledBelowTheChoiceAndHalvesItsEvents) {
  content->Event(kit, event(native::EventPointerDown, 200, 170));
  content->Event(kit, event(native::EventPointerUp, 200, 170));
  ASSERT_TRUE(panelOf->List());
  ASSERT_EQ(backend->popups.size(), 1u);
  const native::PopupOptions& opened = backend->popups[0];
  const double width = panelOf->List()->width;
  EXPECT_EQ(opened.At, (native::Point{160, 368}));  // (80, 184) at twice the size
  EXPECT_FALSE(opened.AtPointer);
  EXPECT_EQ(opened.Size, (native::Size{static_cast<int32_t>(std::ceil(width * 2)), 256}));
  EXPECT_EQ(opened.Title, "Tovra Reverb");
  RecordingBackend& popup = *backend->popupBackends[0];
  EXPECT_EQ(popup.presents, 1);
  EXPECT_EQ(popup.presented, opened.Size);

  // Pixel row 3 of the list at (100, 176) is logical (50, 88).
  native::Window* list = content->Popup();
  ASSERT_NE(list, nullptr);
  list->dispatch(event(native::EventPointerMove, 100, 176));
  EXPECT_EQ(panelOf->List()->hover, 3);
  EXPECT_EQ(popup.presents, 2);
  // Events of any other window are not the list's.
  EXPECT_FALSE(opened.Handler(window.get(), event(native::EventPointerMove, 100, 60)));
  EXPECT_EQ(panelOf->List()->hover, 3);

  // A click on the second row (pixel y 80: logical 40) chooses it and closes the pop-up.
  list->dispatch(event(native::EventPointerDown, 100, 80));
  list->dispatch(event(native::EventPointerUp, 100, 80));
  EXPECT_FALSE(panelOf->List());
  EXPECT_EQ(content->Popup(), nullptr);
  EXPECT_TRUE(popup.closed);
  EXPECT_DOUBLE_EQ(registry->Get(testing::algorithmID)->GetNormalized(), 0.25);
  content->Tick(kit);  // the closed pop-up's handle goes now, outside its own events
}

TEST_F(EditorAdapterTest, WithoutAWindowEveryWindowOperationDoesNothing) {
  kit.open = nullptr;
  content->Invalidate();
  EXPECT_EQ(kit.invalidated, 0);
  EXPECT_FALSE(content->Capture());
  EXPECT_FALSE(content->OpenList(80, 184, 226, 128));
  content->Focus();
  content->SetClipboardText("x");
  EXPECT_EQ(backend->focuses, 0);
  EXPECT_EQ(backend->clipboard, "");
  // A closed window is no window either.
  kit.open = window.get();
  window->Close();
  content->Invalidate();
  EXPECT_FALSE(content->Capture());
  EXPECT_EQ(kit.invalidated, 0);
  EXPECT_EQ(backend->captures, 0);
}

const std::regex datedLineOf(const std::string& text) {
  return std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d )" + text + "\n");
}

TEST_F(EditorAdapterTest, FailedCopiesAndListsAreLoggedAsDatedLines) {
  window->Close();
  ::testing::internal::CaptureStderr();
  content->SetClipboardText("500");
  EXPECT_TRUE(std::regex_match(::testing::internal::GetCapturedStderr(),
                               datedLineOf("panelkit: copy: native: window closed")));

  attach({320, 196});
  backend->refusePopups = true;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(content->OpenList(80, 184, 226, 128));
  EXPECT_TRUE(std::regex_match(::testing::internal::GetCapturedStderr(),
                               datedLineOf("panelkit: open a list: native: no popups today")));
  EXPECT_EQ(content->Popup(), nullptr);
}

TEST(NewEditor, ALayoutNamingAMissingParameterGivesNoViewAndOneLogLine) {
  auto registry = testing::reverbParameters();
  Layout layout = testing::reverbLayout();
  layout.Controls.push_back(testing::dialOf(9, 40, 93));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(NewEditor(plugin::EditorContext(), RegistrySource(registry), layout), nullptr);
  EXPECT_TRUE(std::regex_match(::testing::internal::GetCapturedStderr(),
                               datedLineOf("panelkit: \"Tovra Reverb\" has no parameter 9")));
  layout.Controls.pop_back();
  EXPECT_NE(NewEditor(plugin::EditorContext(), RegistrySource(registry), layout), nullptr);
}

TEST(NewView, NoPanelNoView) { EXPECT_EQ(NewView(plugin::EditorContext(), nullptr), nullptr); }

TEST(DatedLine, PutsTheLocalDateAndTimeBeforeTheText) {
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 11;
  local.tm_mday = 3;
  local.tm_hour = 7;
  local.tm_min = 5;
  local.tm_sec = 9;
  EXPECT_EQ(datedLine(local, "panelkit: copy: x"), "2026/12/03 07:05:09 panelkit: copy: x\n");
}

}  // namespace
}  // namespace corvan::panelkit
