// The kit's editor in a real X11 child window: attached into a parent of the test host,
// a frame presented and read back from the server, pointer input in logical units, and the
// parent destroyed under an open editor. The test host counts clients and top-level windows
// at the end of every test, so nothing may be left on the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit_fixture.h"
#include "native/x11_fixture.h"

namespace corvan::editorkit {
namespace {

using Calls = std::vector<std::string>;

class KitX11Test : public native::X11Test, public ScriptedHost {
 protected:
  void SetUp() override {
    native::X11Test::SetUp();
    content->log = &log;
    // A solid colour, so the server's pixels show that the frame arrived.
    content->onPaint = [](Frame& frame) {
      std::vector<uint8_t>& pixels = frame.RGBA->Pix;
      for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = 0x20;
        pixels[i + 1] = 0x40;
        pixels[i + 2] = 0x80;
        pixels[i + 3] = 0xFF;
      }
    };
  }
  void TearDown() override {
    editor.reset();
    EXPECT_FALSE(tickFunction) << "a timer is still running";
    native::X11Test::TearDown();
  }

  void make() {
    editor = New(context(log), std::make_shared<RecordingContent>(content), options);
    ASSERT_NE(editor, nullptr);
  }
  Error attach() { return editor->Attach("X11EmbedWindowID", parent); }

  Options options;
  std::vector<std::string> log;
  std::shared_ptr<ContentProbe> content = std::make_shared<ContentProbe>();
  std::unique_ptr<plugin::EditorView> editor;
};

TEST_F(KitX11Test, AnAttachedEditorShowsItsFrameInAChildOfTheParent) {
  options.Title = "Tovra Reverb";
  make();
  ASSERT_FALSE(attach());
  tick();  // the pump's round trip: every request of the editor has reached the server
  std::vector<xcb_window_t> child = children(parent);
  ASSERT_EQ(child.size(), 1u);
  EXPECT_EQ(property(child[0], XCB_ATOM_WM_NAME), "Tovra Reverb");
  EXPECT_EQ(pixelAt(child[0], 0, 0).at(0), 0x80);  // B, G, R in the server's order
  EXPECT_EQ(pixelAt(child[0], 319, 195), (std::vector<uint8_t>{0x80, 0x40, 0x20, 0}));
  editor->Remove();
  EXPECT_TRUE(children(parent).empty());
  // The mapping's exposure came back through the tick.
  EXPECT_EQ(log, (Calls{"StartTimer", "Attached", "Paint", "Event 1", "StopTimer", "Detached"}));
}

TEST_F(KitX11Test, PointerInputArrivesInLogicalUnits) {
  options.Constrain = [](plugin::EditorSize proposed) { return proposed; };
  options.Input = native::InputHover;  // motion without a held button
  make();
  ASSERT_FALSE(editor->Resize({640, 392}));
  ASSERT_FALSE(attach());
  tick();
  fakeMotion(parentX + 100, parentY + 50);
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const native::Event& event : content->events) {
          if (event.Kind == native::EventPointerMove) return true;
        }
        return false;
      },
      [&] { tick(); }));
  native::Event moved;
  for (const native::Event& event : content->events) {
    if (event.Kind == native::EventPointerMove) moved = event;
  }
  EXPECT_EQ(moved.X, 50);
  EXPECT_EQ(moved.Y, 25);
  editor->Remove();
}

TEST_F(KitX11Test, AParentDestroyedUnderAnOpenEditorRemovesIt) {
  make();
  ASSERT_FALSE(attach());
  tick();
  log.clear();
  xcb_destroy_window(conn, parent);
  parent = 0;
  sync();
  ASSERT_TRUE(waitUntil([&] { return !tickFunction; }, [&] { tick(); }));
  EXPECT_EQ(log, (Calls{"Event 13", "StopTimer", "Detached"}));
  EXPECT_EQ(editor->Attach("X11EmbedWindowID", 0x7FFFFF).Text(), "native: parent window is gone")
      << "a parent that does not exist cannot take the editor";
}

}  // namespace
}  // namespace corvan::editorkit
