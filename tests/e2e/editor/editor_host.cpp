// The embedding host of the editor end-to-end tests: set-up, opening and closing the view.
#include "e2e/editor/editor_host.h"

#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "e2e/bundle_fixture.h"

namespace corvan::e2e {
namespace {

// The interface tables take an id as a plain character pointer. The result points into uid itself,
// so it is valid only as long as that object.
const char* iidOf(const vst3::Uid& uid) { return reinterpret_cast<const char*>(uid.bytes); }

}  // namespace

// Loads the library, runs ModuleEntry and only then asks for the factory. The factory pointer is
// set last, so TearDown can tell from it whether the set-up got that far.
void EditorHostTest::SetUp() {
  X11Test::SetUp();
  // A skip or a fatal failure inside the base set-up returns only from that function, so it has to
  // be checked here before going on.
  if (IsSkipped() || HasFatalFailure()) return;
  void* library = openLibrary();
  ASSERT_NE(library, nullptr) << dlerror();
  auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(library, "ModuleEntry"));
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry(library));
  auto getFactory = reinterpret_cast<void* (*)()>(dlsym(library, "GetPluginFactory"));
  ASSERT_NE(getFactory, nullptr);
  factory = static_cast<vst3::IPluginFactory*>(getFactory());
  ASSERT_NE(factory, nullptr);
}

// Undoes SetUp in reverse: the instance goes first, then the factory, then the module. The handler
// count is read after closeInstance because that is where the controller is told to drop its
// handler. Without a factory there is nothing to release and ModuleExit is not called.
void EditorHostTest::TearDown() {
  closeInstance();
  EXPECT_EQ(handler.references(), 0) << "the component kept its handler";
  if (factory != nullptr) {
    factory->vtbl->unknown.release(factory);
    auto exitModule = reinterpret_cast<bool (*)()>(dlsym(openLibrary(), "ModuleExit"));
    EXPECT_TRUE(exitModule());
  }
  X11Test::TearDown();
}

// Goes from class index to class id, component, controller, view and window, in the order a host
// does. Each pointer is stored in its member as soon as it is obtained, so after a failed step
// closeInstance can still release what was reached. A failed ASSERT returns only from this method,
// not from the calling test.
void EditorHostTest::open(int32_t classIndex) {
  ASSERT_NE(factory, nullptr);
  vst3::PClassInfo info{};
  ASSERT_EQ(factory->vtbl->getClassInfo(factory, classIndex, &info), vst3::kResultOk);
  void* object = nullptr;
  ASSERT_EQ(factory->vtbl->createInstance(factory, info.cid, iidOf(vst3::kIComponentIid), &object),
            vst3::kResultOk);
  component = static_cast<vst3::IComponent*>(object);
  ASSERT_EQ(component->vtbl->base.initialize(component, nullptr), vst3::kResultOk);
  void* found = nullptr;
  // The controller is another interface of the same instance and holds its own reference, which
  // closeInstance releases separately.
  ASSERT_EQ(component->vtbl->base.unknown.queryInterface(component,
                                                         iidOf(vst3::kIEditControllerIid), &found),
            vst3::kResultOk);
  controller = static_cast<vst3::IEditController*>(found);
  ASSERT_EQ(controller->vtbl->setComponentHandler(controller, handler.handler()), vst3::kResultOk);

  view = controller->vtbl->createView(controller, vst3::kEditorViewType);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->vtbl->isPlatformTypeSupported(view, vst3::kPlatformTypeX11EmbedWindowID),
            vst3::kResultTrue);
  // The frame comes before attached, since the view gets the host's run loop through it and needs
  // the loop once its window exists.
  ASSERT_EQ(view->vtbl->setFrame(view, frame.frame()), vst3::kResultOk);
  // The platform handle is the window id itself carried in a pointer, not the address of a
  // variable. It is widened through uintptr_t to fit the pointer's size.
  ASSERT_EQ(view->vtbl->attached(view, reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                                 vst3::kPlatformTypeX11EmbedWindowID),
            vst3::kResultOk);
  ASSERT_NE(editorWindow(), 0u);
  // The first frame is on the server once the editor's window shows something.
  const std::vector<uint8_t> black(4, 0);
  ASSERT_TRUE(until([&] { return pixels(2, 2, 1, 1) != black; }));
}

// Does nothing without a view, so it may be called twice, and closeInstance may follow a test that
// closed the view itself. Such a test must set view to null after its own release, or the view
// would be released again here.
void EditorHostTest::closeView() {
  if (view == nullptr) return;
  view->vtbl->removed(view);
  view->vtbl->unknown.release(view);
  view = nullptr;
}

// The view goes first, so the checks on the frame show what it left registered. The controller
// follows, with its handler cleared while the pointer is still valid, and the component is last.
// Both pointers are reset, so open can be called again.
void EditorHostTest::closeInstance() {
  closeView();
  EXPECT_EQ(frame.frameReferences(), 0) << "the view kept its frame";
  EXPECT_EQ(frame.loopReferences(), 0) << "the view kept the run loop";
  EXPECT_TRUE(frame.timers().empty()) << "a timer is still registered";
  EXPECT_TRUE(frame.watches().empty()) << "a descriptor is still watched";
  if (controller != nullptr) {
    controller->vtbl->setComponentHandler(controller, nullptr);
    controller->vtbl->base.unknown.release(controller);
    controller = nullptr;
  }
  if (component != nullptr) {
    component->vtbl->base.terminate(component);
    // The component's own reference must be the last one. With the controller's still held, this
    // release would answer 1 instead of 0.
    EXPECT_EQ(component->vtbl->base.unknown.release(component), 0u);
    component = nullptr;
  }
}

// Runs a round of the host's loop between tries. The editor does its work from that loop, so
// waiting without ticks would not let it make progress.
bool EditorHostTest::until(const std::function<bool()>& done) {
  return waitUntil(done, [this] { tick(); });
}

// Asks the server for the parent's children instead of asking the view, so it also shows whether a
// window was left behind. The answer is 0 when there is none.
xcb_window_t EditorHostTest::editorWindow() const {
  const std::vector<xcb_window_t> inside = children(parent);
  return inside.empty() ? 0 : inside.front();
}

// Coordinates are relative to the editor's window, and fractions are cut off. The X server refuses
// an area reaching outside the window. A missing window or a refused request gives an empty
// vector.
std::vector<uint8_t> EditorHostTest::pixels(double x, double y, int width, int height) const {
  const xcb_window_t window = editorWindow();
  if (window == 0) return {};
  xcb_get_image_reply_t* reply = xcb_get_image_reply(
      conn,
      xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height), ~0u),
      nullptr);
  if (reply == nullptr) return {};
  const uint8_t* data = xcb_get_image_data(reply);
  // The data pointer points into the reply, so the bytes are copied before the reply is freed.
  std::vector<uint8_t> bytes(data, data + xcb_get_image_data_length(reply));
  std::free(reply);
  return bytes;
}

bool EditorHostTest::repaintedFrom(const std::vector<uint8_t>& before, double x, double y,
                                   int width, int height) {
  return until([&] { return pixels(x, y, width, height) != before; });
}

// Takes editor coordinates and adds the parent's position, rounding to the nearest pixel: 640.0 /
// 3 becomes 213.
void EditorHostTest::pointAt(double x, double y) {
  fakeMotion(static_cast<int16_t>(parentX + std::lround(x)),
             static_cast<int16_t>(parentY + std::lround(y)));
  // The motion reaches the editor's connection on its own schedule; a few rounds take it in.
  for (int round = 0; round < 3; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tick();
  }
}

void EditorHostTest::press(bool down) {
  fakeButton(1, down);
  for (int round = 0; round < 3; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tick();
  }
}

// Each of the three steps runs its own rounds, so the editor can take in the motion before the
// press, and the press before the release.
void EditorHostTest::clickAt(double x, double y) {
  pointAt(x, y);
  press(true);
  press(false);
}

// All four button events are sent without rounds in between. Going through press would put at
// least 15 ms after each event and pull the two clicks apart.
void EditorHostTest::doubleClickAt(double x, double y) {
  pointAt(x, y);
  for (bool down : {true, false, true, false}) fakeButton(1, down);
  for (int round = 0; round < 3; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tick();
  }
}

// Presses and releases one key at a time without any modifier, with a round after each. A keysym
// that has no key fails the test and leaves the rest untyped.
void EditorHostTest::typeKeys(const std::vector<uint32_t>& keysyms) {
  for (uint32_t sym : keysyms) {
    const xcb_keycode_t code = keycodeOf(sym);
    ASSERT_NE(code, 0) << "no key for keysym " << sym;
    fakeKey(code, true);
    fakeKey(code, false);
    tick();
  }
}

// Makes the parent play the embedding side of the XEMBED protocol: it announces the embedding,
// takes the input focus and tells the editor that it is active and focused. Needs an open editor,
// since the messages go to its window.
void EditorHostTest::actAsSocket() {
  const uint32_t events[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE};
  // Selected before the focus is set, so that the resulting focus event is in the queue when
  // takeEvents empties it below.
  xcb_change_window_attributes(conn, parent, XCB_CW_EVENT_MASK, events);
  constexpr uint32_t embeddedNotify = 0;
  constexpr uint32_t windowActivate = 1;
  constexpr uint32_t focusIn = 4;
  sendEmbedTo(editorWindow(), embeddedNotify, parent);
  xcb_set_input_focus(conn, XCB_INPUT_FOCUS_POINTER_ROOT, parent, XCB_CURRENT_TIME);
  sync();
  takeEvents();  // the focus change just made is no news to pass on
  sendEmbedTo(editorWindow(), windowActivate, 0);
  sendEmbedTo(editorWindow(), focusIn, 0);
  socket = true;
}

// Passes focus changes of the parent on to the editor as XEMBED messages, and drops the other
// events it takes from the queue.
void EditorHostTest::serveAsSocket() {
  constexpr uint32_t windowActivate = 1;
  constexpr uint32_t windowDeactivate = 2;
  constexpr uint32_t focusIn = 4;
  constexpr uint32_t focusOut = 5;
  for (const auto& event : takeEvents()) {
    // The top bit marks events sent by another client; without the mask those would not match the
    // types below.
    const uint8_t type = event->response_type & 0x7F;
    if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT) continue;
    const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event.get());
    // The inferior detail means the focus moved between the parent and a window inside it. The
    // host's window has not lost it then, so the editor must not be told that it did.
    if (focus->event != parent || focus->detail == XCB_NOTIFY_DETAIL_INFERIOR) continue;
    const xcb_window_t plug = editorWindow();
    if (plug == 0) continue;
    if (type == XCB_FOCUS_OUT) {
      // Leaving mirrors entering: focus goes before activation here, and activation comes before
      // focus in the other branch.
      sendEmbedTo(plug, focusOut, 0);
      sendEmbedTo(plug, windowDeactivate, 0);
    } else {
      sendEmbedTo(plug, windowActivate, 0);
      sendEmbedTo(plug, focusIn, 0);
    }
  }
}

// Each side is kept at no less than the parent's standard size, so a small request does not shrink
// it below that.
void EditorHostTest::growParent(uint16_t width, uint16_t height) {
  const uint32_t size[] = {std::max<uint32_t>(width, parentWidth),
                           std::max<uint32_t>(height, parentHeight)};
  xcb_configure_window(conn, parent, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  sync();
}

// The parent grows first so that it does not clip the editor's window, which then gets exactly the
// requested size. The view is not told through onSize; it has to notice the change of its window.
void EditorHostTest::resizeAsSocket(uint16_t width, uint16_t height) {
  growParent(width, height);
  const uint32_t size[] = {width, height};
  xcb_configure_window(conn, editorWindow(), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       size);
  sync();
}

// Tests for grabs by trying to take both itself: the server refuses with another status while
// another client holds the pointer or keyboard. Its own grabs are given back before returning, and
// the sync makes sure the server has done so.
bool EditorHostTest::nothingGrabbed() const {
  auto* pointer = xcb_grab_pointer_reply(
      conn,
      xcb_grab_pointer(conn, 0, screen->root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                       XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  auto* keyboard =
      xcb_grab_keyboard_reply(conn,
                              xcb_grab_keyboard(conn, 0, screen->root, XCB_CURRENT_TIME,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                              nullptr);
  const bool free = pointer != nullptr && pointer->status == XCB_GRAB_STATUS_SUCCESS &&
                    keyboard != nullptr && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(pointer);
  std::free(keyboard);
  xcb_ungrab_pointer(conn, XCB_CURRENT_TIME);
  xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
  sync();
  return free;
}

// Stands in for a host that answers a resize request at once: while the factor is being set, the
// frame's hook calls onSize from within the view's own request.
void EditorHostTest::setScale(float factor) {
  void* object = nullptr;
  ASSERT_EQ(view->vtbl->unknown.queryInterface(view, iidOf(vst3::kIPlugViewContentScaleSupportIid),
                                               &object),
            vst3::kResultOk);
  auto* scale = static_cast<vst3::IPlugViewContentScaleSupport*>(object);
  frame.duringResize = [](vst3::IPlugView* asked, vst3::ViewRect* size) {
    asked->vtbl->onSize(asked, size);
  };
  const vst3::tresult result = scale->vtbl->setContentScaleFactor(scale, factor);
  frame.duringResize = nullptr;
  scale->vtbl->unknown.release(scale);
  // Checked only after the hook is cleared and the interface released, because a failing ASSERT
  // returns at once and would skip both.
  ASSERT_EQ(result, vst3::kResultOk);
}

double EditorHostTest::normalized(vst3::ParamID id) const {
  return controller->vtbl->getParamNormalized(controller, id);
}

double EditorHostTest::plain(vst3::ParamID id) const {
  return controller->vtbl->normalizedParamToPlain(controller, id, normalized(id));
}

// Returns copies in the order the handler recorded them, so back() is the latest. Nothing is
// cleared here, so a test that opens several instances has to compare with an earlier count.
std::vector<testing::FakeComponentHandler::Call> EditorHostTest::calls(const std::string& method,
                                                                       vst3::ParamID id) const {
  std::vector<testing::FakeComponentHandler::Call> found;
  for (const auto& call : handler.calls()) {
    if (call.method == method && call.id == id) found.push_back(call);
  }
  return found;
}

}  // namespace corvan::e2e
