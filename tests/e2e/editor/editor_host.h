// A host that embeds the built bundle's editor in a real X11 window: the bundle is reached only
// through its entry points, the editor's view through createView, its timers through a fake
// plug frame whose run loop the test drives, and its edits land in a fake component handler.
// The X11 test host underneath checks that nothing is left on the server after each test.
#pragma once

#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "native/x11_fixture.h"
#include "support/host/fake_component_handler.h"
#include "support/view/fake_plug_frame.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/plug_view.h"
#include "vst3/plugin_base.h"

namespace corvan::e2e {

class EditorHostTest : public native::X11Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An instance of class `classIndex`, its component handler set and its editor view made,
  // framed and attached into the parent window. Fails the test when any step is refused.
  void open(int32_t classIndex = 0);
  // removed and the view's last release; nothing when there is no view.
  void closeView();
  // The view, then the instance: terminated and released, so that open can make a new one.
  void closeInstance();

  // One round of the host's run loop, and rounds until `done` holds (false after seconds).
  void tick() {
    if (socket) serveAsSocket();
    if (frame.descriptors == testing::FakePlugFrame::Descriptors::Serviced) {
      frame.serviceDescriptors(std::chrono::milliseconds(5));
    } else {
      frame.fireAll();
    }
  }
  bool until(const std::function<bool()>& done);

  // The editor's child window inside the parent; 0 before it exists.
  xcb_window_t editorWindow() const;
  // The editor window's pixels in the logical rectangle (x, y, w, h) (scale 1).
  std::vector<uint8_t> pixels(double x, double y, int width, int height) const;
  // Waits until the pixels of that rectangle differ from `before`.
  bool repaintedFrom(const std::vector<uint8_t>& before, double x, double y, int width, int height);

  // XTEST input at a logical point of the editor (its window sits at the parent's origin).
  void pointAt(double x, double y);
  void press(bool down);
  void clickAt(double x, double y);
  // Two clicks in quick succession, as a hand makes them: all four button events are sent
  // before the run loop turns, so slow repaints between them cannot stretch the pair beyond
  // the double-click time.
  void doubleClickAt(double x, double y);
  void typeKeys(const std::vector<uint32_t>& keysyms);

  // From now on the parent behaves like a GTK XEmbed socket: it tells the editor's window who
  // embeds it, holds the keyboard focus, and on every round passes its own focus changes on
  // (lost: XEMBED_FOCUS_OUT and XEMBED_WINDOW_DEACTIVATE; regained: WINDOW_ACTIVATE, FOCUS_IN),
  // whatever took the focus, even a grab of the editor's own pop-up.
  void actAsSocket();
  // The socket resizes the editor's window itself (after making the parent large enough).
  void resizeAsSocket(uint16_t width, uint16_t height);
  // The parent at least this large.
  void growParent(uint16_t width, uint16_t height);
  // Neither the pointer nor the keyboard is grabbed by anybody.
  bool nothingGrabbed() const;
  // The content scale of the view; fails the test when refused.
  void setScale(float factor);

  double normalized(vst3::ParamID id) const;
  double plain(vst3::ParamID id) const;
  // The handler's calls of `method` ("beginEdit", "performEdit", "endEdit") for `id`.
  std::vector<testing::FakeComponentHandler::Call> calls(const std::string& method,
                                                         vst3::ParamID id) const;

  vst3::IPluginFactory* factory = nullptr;
  vst3::IComponent* component = nullptr;
  vst3::IEditController* controller = nullptr;
  vst3::IPlugView* view = nullptr;
  testing::FakeComponentHandler handler;
  testing::FakePlugFrame frame;

 private:
  void serveAsSocket();
  bool socket = false;
};

}  // namespace corvan::e2e
