// The built LV2 editor in a fake LV2 host under a real X server: found through its descriptor,
// embedded in the host's parent window, driven by idle calls, editing through write_function
// and touch, repainted by port events, and gone without a trace at cleanup.
#include <dirent.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "lv2_ui/fake_ui_host.h"
#include "native/x11_fixture.h"
#include "support/golden/golden.h"

namespace corvan::lv2::testing {
namespace {

using corvan::testing::RgbaImage;

const std::string normalURI = "https://tovra.audio/lv2/audio.tovra.tovrareverb";
const std::string retainedURI = "https://tovra.audio/lv2/audio.tovra.tovrareverb.retained";

// The control ports after the four audio ports, in plain units.
constexpr uint32_t t60Port = 4;
constexpr uint32_t mixPort = 5;
constexpr uint32_t algorithmPort = 6;

// The T60 dial's centre on the panel, in logical units.
constexpr double t60X = 320.0 / 3;
constexpr double dialY = 93;

int threadCount() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
  }
  return count;
}

class LV2UIHostTest : public native::X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string message;
    ASSERT_TRUE(FakeUIHost::Load(&message)) << message;
  }
  void TearDown() override {
    host.Cleanup();
    X11Test::TearDown();
  }

  void instantiate(float scale = 0, uint32_t index = 0, const std::string& uri = normalURI) {
    // Room for the editor at scale 2, as a host makes room for the size it is asked for: the
    // server keeps no pixels of a child where its parent does not reach.
    const uint32_t room[] = {700, 500};
    xcb_configure_window(conn, parent, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, room);
    sync();
    ASSERT_TRUE(host.Instantiate(index, uri, {parent, scale, true}));
    ASSERT_NE(host.widget(), 0u);
    // The first frame is on the server once the window shows something other than black.
    ASSERT_TRUE(until([&] { return window().pixels[0] != 0 || window().pixels[1] != 0; }));
  }
  bool until(const std::function<bool()>& done) {
    return waitUntil(done, [this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      host.Idle();
    });
  }
  // The editor's window as the server holds it, as RGBA.
  RgbaImage window() const {
    RgbaImage image;
    const auto id = static_cast<xcb_window_t>(host.widget());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(conn, xcb_get_geometry(conn, id), nullptr);
    if (geometry == nullptr) return image;
    image.width = geometry->width;
    image.height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        conn,
        xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, static_cast<uint16_t>(image.width),
                      static_cast<uint16_t>(image.height), ~0u),
        nullptr);
    if (reply == nullptr) return image;
    const uint8_t* bgrx = xcb_get_image_data(reply);
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    image.pixels.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
      image.pixels[i * 4 + 0] = bgrx[i * 4 + 2];
      image.pixels[i * 4 + 1] = bgrx[i * 4 + 1];
      image.pixels[i * 4 + 2] = bgrx[i * 4 + 0];
      image.pixels[i * 4 + 3] = 255;
    }
    std::free(reply);
    return image;
  }
  // XTEST input at a logical point of the editor (its window sits at the parent's origin).
  void pointAt(double x, double y) {
    fakeMotion(static_cast<int16_t>(parentX + std::lround(x)),
               static_cast<int16_t>(parentY + std::lround(y)));
    settleInput();
  }
  void press(bool down) {
    fakeButton(1, down);
    settleInput();
  }
  void clickAt(double x, double y) {
    pointAt(x, y);
    press(true);
    press(false);
  }
  void typeKeys(const std::vector<uint32_t>& keysyms) {
    for (uint32_t sym : keysyms) {
      const xcb_keycode_t code = keycodeOf(sym);
      ASSERT_NE(code, 0) << "no key for keysym " << sym;
      fakeKey(code, true);
      fakeKey(code, false);
      settleInput();
    }
  }
  // Input reaches the editor's own connection on its own schedule; a few idle calls take it in.
  void settleInput() {
    for (int round = 0; round < 3; ++round) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      host.Idle();
    }
  }
  std::vector<HostCall> callsOf(HostCall::Kind kind) const {
    std::vector<HostCall> found;
    for (const HostCall& call : host.calls()) {
      if (call.kind == kind) found.push_back(call);
    }
    return found;
  }

  FakeUIHost host;
};

TEST_F(LV2UIHostTest, EachClassHasOneX11EditorUnderItsPermanentURI) {
  const struct {
    uint32_t index;
    const char* uri;
  } editors[] = {{0, "https://tovra.audio/lv2/audio.tovra.tovrareverb#ui"},
                 {1, "https://tovra.audio/lv2/audio.tovra.tovrareverb.retained#ui"}};
  for (const auto& editor : editors) {
    const LV2UI_Descriptor* descriptor = FakeUIHost::Descriptor(editor.index);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_STREQ(descriptor->URI, editor.uri);
    for (const char* extension : {LV2_UI__idleInterface, LV2_UI__showInterface, LV2_UI__resize}) {
      EXPECT_NE(descriptor->extension_data(extension), nullptr) << extension;
    }
  }
  EXPECT_EQ(FakeUIHost::Descriptor(2), nullptr);
}

TEST_F(LV2UIHostTest, InstantiationThatCannotEmbedFailsCleanly) {
  const int clients = clientCount();
  const int threads = threadCount();
  const struct {
    const char* name;
    uint32_t index;
    std::string uri;
    bool withParent;
  } refused[] = {
      {"no ui:parent", 0, normalURI, false},
      {"the other class's plug-in", 0, retainedURI, true},
      {"an unknown plug-in", 1, "urn:other", true},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(host.Instantiate(c.index, c.uri, {c.withParent ? parent : 0, 0, true})) << c.name;
    EXPECT_EQ(host.widget(), 0u) << c.name;
    EXPECT_TRUE(host.calls().empty()) << c.name;
  }
  sync();
  EXPECT_TRUE(children(parent).empty());
  EXPECT_TRUE(waitUntil([&] { return clientCount() <= clients; }));
  EXPECT_EQ(threadCount(), threads);
}

TEST_F(LV2UIHostTest, TheEditorSitsInTheParentAndAsksForItsSize) {
  const struct {
    float scale;
    int width, height;
  } sizes[] = {{0, 320, 196}, {1, 320, 196}, {2, 640, 392}, {1000, 320, 196}};
  for (const auto& c : sizes) {
    instantiate(c.scale);
    EXPECT_EQ(children(parent),
              std::vector<xcb_window_t>{static_cast<xcb_window_t>(host.widget())});
    const std::vector<HostCall> resizes = callsOf(HostCall::Resize);
    ASSERT_FALSE(resizes.empty()) << c.scale;
    EXPECT_EQ(resizes.back().width, c.width) << c.scale;
    EXPECT_EQ(resizes.back().height, c.height) << c.scale;
    const RgbaImage shown = window();
    EXPECT_EQ(shown.width, c.width) << c.scale;
    EXPECT_EQ(shown.height, c.height) << c.scale;
    // The host may resize the editor through its resize interface, only to the editor's size.
    const auto* resize = static_cast<const LV2UI_Resize*>(host.Extension(LV2_UI__resize));
    ASSERT_NE(resize, nullptr);
    EXPECT_EQ(resize->ui_resize(host.handle(), c.width, c.height), 0) << c.scale;
    EXPECT_NE(resize->ui_resize(host.handle(), c.width + 72, c.height), 0) << c.scale;
    host.Cleanup();
    host.clearCalls();
  }
}

TEST_F(LV2UIHostTest, DraggingT60WritesItsPortInMillisecondsBetweenTouches) {
  instantiate();
  pointAt(t60X, dialY);
  press(true);
  for (double y = dialY - 10; y >= dialY - 40; y -= 10) pointAt(t60X, y);
  press(false);

  const std::vector<HostCall>& calls = host.calls();
  std::vector<HostCall> edits;
  for (const HostCall& call : calls) {
    if (call.kind != HostCall::Resize) edits.push_back(call);
  }
  ASSERT_GE(edits.size(), 3u);
  EXPECT_EQ(edits.front(), (HostCall{HostCall::TouchOn, t60Port}));
  EXPECT_EQ(edits.back(), (HostCall{HostCall::TouchOff, t60Port}));
  float last = 500;  // the default T60
  for (size_t i = 1; i + 1 < edits.size(); ++i) {
    EXPECT_EQ(edits[i].kind, HostCall::Write) << i;
    EXPECT_EQ(edits[i].port, t60Port) << i;
    EXPECT_GT(edits[i].value, last) << "an upward drag raises T60, step " << i;
    EXPECT_LE(edits[i].value, 5000.0f) << i;
    last = edits[i].value;
  }
}

TEST_F(LV2UIHostTest, EveryWayOfEditingSendsThePlainValueBetweenTouches) {
  constexpr double boxY = 170;
  constexpr double listTop = 184;  // just below the Algorithm box
  constexpr double valueY = 131;
  const struct {
    const char* name;
    std::function<void()> edit;
    uint32_t port;
    float value;
  } edits[] = {
      {"the list's second entry",
       [this] {
         clickAt(200, boxY);
         clickAt(140, listTop + 4 + 24 + 12);
       },
       algorithmPort, 1},
      {"a double click resets",
       [this] {
         host.PortEvent(t60Port, 1200);
         settleInput();
         clickAt(t60X, dialY);
         clickAt(t60X, dialY);
       },
       t60Port, 500},
      {"a typed value in seconds",
       [this] {
         clickAt(t60X, valueY);
         typeKeys({'0', '.', '8', ' ', 's', 0xff0d /* Return */});
       },
       t60Port, 800},
  };
  for (const auto& c : edits) {
    instantiate();
    host.clearCalls();
    c.edit();
    ASSERT_TRUE(until([&] { return !callsOf(HostCall::TouchOff).empty(); })) << c.name;
    std::vector<HostCall> sent;
    for (const HostCall& call : host.calls()) {
      if (call.kind != HostCall::Resize) sent.push_back(call);
    }
    ASSERT_GE(sent.size(), 3u) << c.name;
    EXPECT_EQ(sent.front(), (HostCall{HostCall::TouchOn, c.port})) << c.name;
    EXPECT_EQ(sent[sent.size() - 2], (HostCall{HostCall::Write, c.port, c.value})) << c.name;
    EXPECT_EQ(sent.back(), (HostCall{HostCall::TouchOff, c.port})) << c.name;
    host.Cleanup();
  }
}

TEST_F(LV2UIHostTest, PortEventsRepaintTheEditorAsTheSnapshotShowsThem) {
  // The "Long" program's values arrive as host port events; the editor then shows exactly what
  // `tovra snapshot` paints for that program.
  const struct {
    float scale;
    const char* golden;
  } scales[] = {{1, "long.png"}, {2, "long@2x.png"}};
  for (const auto& c : scales) {
    instantiate(c.scale);
    const RgbaImage defaults = window();
    host.PortEvent(t60Port, 600);
    host.PortEvent(mixPort, 60);
    host.PortEvent(algorithmPort, 2);
    ASSERT_TRUE(until([&] { return window().pixels != defaults.pixels; })) << c.scale;
    // Let every look of the change reach the server before comparing.
    settleInput();
    corvan::testing::ExpectMatchesGolden(
        window(), std::string(TOVRA_TEST_DATA_DIR "/editor/") + c.golden, "lv2_ui", c.golden);
    EXPECT_TRUE(callsOf(HostCall::Write).empty()) << "a host's value is not sent back";
    host.Cleanup();
  }
}

TEST_F(LV2UIHostTest, CleanupLeavesNoWindowConnectionOrThread) {
  const int clients = clientCount();
  const int threads = threadCount();
  instantiate();
  pointAt(t60X, dialY);
  press(true);  // cleanup in the middle of a drag
  host.Cleanup();
  EXPECT_EQ(host.calls().back(), (HostCall{HostCall::TouchOff, t60Port}));
  fakeButton(1, false);
  sync();
  EXPECT_TRUE(children(parent).empty());
  EXPECT_TRUE(waitUntil([&] { return clientCount() <= clients; }))
      << clientCount() << " clients, " << clients << " before";
  EXPECT_TRUE(waitUntil([&] { return threadCount() <= threads; }))
      << threadCount() << " threads, " << threads << " before";
}

TEST_F(LV2UIHostTest, AHostMenuOverTheEditorLeavesNoHoleWhenItCloses) {
  instantiate(2);
  settleInput();
  const RgbaImage before = window();
  // A host's menu: an override-redirect top-level over the editor's title row.
  const xcb_window_t menu = xcb_generate_id(conn);
  const uint32_t values[] = {screen->black_pixel, 1};
  xcb_create_window(conn, XCB_COPY_FROM_PARENT, menu, screen->root, parentX + 100, parentY, 200, 60,
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(conn, menu);
  sync();
  settleInput();
  xcb_destroy_window(conn, menu);
  sync();
  EXPECT_TRUE(until([&] { return window().pixels == before.pixels; }));
}

TEST_F(LV2UIHostTest, IdleTellsTheHostWhenItDestroyedTheParentFirst) {
  instantiate();
  EXPECT_EQ(host.Idle(), 0);
  xcb_destroy_window(conn, parent);
  parent = 0;
  sync();
  EXPECT_TRUE(until([&] { return host.Idle() == 1; }));
  host.Cleanup();  // still safe afterwards
}

TEST_F(LV2UIHostTest, HideClosesTheWindowAndShowOpensItAgainWithTheValues) {
  instantiate();
  host.PortEvent(mixPort, 60);
  settleInput();
  const RgbaImage before = window();
  const auto* show =
      static_cast<const LV2UI_Show_Interface*>(host.Extension(LV2_UI__showInterface));
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->hide(host.handle()), 0);
  sync();
  EXPECT_TRUE(children(parent).empty());
  EXPECT_EQ(show->show(host.handle()), 0);
  ASSERT_EQ(children(parent).size(), 1u);
  EXPECT_TRUE(until([&] { return window().pixels == before.pixels; }));
}

}  // namespace
}  // namespace corvan::lv2::testing
