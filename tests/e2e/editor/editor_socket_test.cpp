// The reverb's editor inside a parent that behaves like the XEmbed socket of most Linux hosts:
// the Algorithm list survives the focus loss its own grab causes, and a window the socket makes
// larger than the editor shows the panel unchanged with background beside it.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "e2e/editor/editor_host.h"
#include "e2e/editor/reverb_places.h"

namespace corvan::e2e {
namespace {

constexpr uint32_t keyDown = 0xFF54;    // XK_Down
constexpr uint32_t keyReturn = 0xFF0D;  // XK_Return
constexpr uint32_t keyEscape = 0xFF1B;  // XK_Escape
// The panel's background as the server stores it (B, G, R of 0x1D1D1F).
const std::vector<uint8_t> background{0x1F, 0x1D, 0x1D};

class SocketEditorTest : public EditorHostTest {
 protected:
  size_t topLevel() const { return children(screen->root).size(); }
  // Opens the list and lets the socket pass on the focus loss the list's grab causes.
  void openList() {
    const size_t before = topLevel();
    clickAt(200, boxY);
    ASSERT_TRUE(until([&] { return topLevel() == before + 1; }));
    for (int round = 0; round < 10; ++round) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      tick();
    }
    ASSERT_EQ(topLevel(), before + 1) << "the list closed by itself";
  }
};

TEST_F(SocketEditorTest, TheListOutlivesTheFocusLossOfItsOwnGrabAndChooses) {
  enum class Choice { ClickOnTheThirdEntry, DownThenEnter };
  struct Case {
    const char* name;
    Choice choose;
    double chosen;
  };
  for (const Case& c : {Case{"a click on the third entry", Choice::ClickOnTheThirdEntry, 0.5},
                        Case{"Down, then Enter", Choice::DownThenEnter, 0.25}}) {
    SCOPED_TRACE(c.name);
    open();
    actAsSocket();
    const size_t before = topLevel();
    openList();
    if (c.choose == Choice::ClickOnTheThirdEntry) {
      clickAt(140, listTop + 4 + 2 * 24 + 12);
    } else {
      typeKeys({keyDown, keyReturn});
    }
    ASSERT_TRUE(until([&] { return !calls("performEdit", algorithm).empty(); }));
    EXPECT_DOUBLE_EQ(calls("performEdit", algorithm).back().value, c.chosen);
    EXPECT_DOUBLE_EQ(normalized(algorithm), c.chosen);
    EXPECT_TRUE(until([&] { return topLevel() == before; }));
    EXPECT_TRUE(nothingGrabbed());
    closeInstance();
  }
}

TEST_F(SocketEditorTest, TheListClosesWhenTheSocketHidesTheEditor) {
  open();
  actAsSocket();
  const size_t before = topLevel();
  openList();
  xcb_unmap_window(conn, editorWindow());
  sync();
  EXPECT_TRUE(until([&] { return topLevel() == before; }));
  EXPECT_TRUE(nothingGrabbed());
  EXPECT_TRUE(calls("performEdit", algorithm).empty());
}

TEST_F(SocketEditorTest, InAWindowMadeLargerTheListStillOpensJustUnderItsBox) {
  open();
  const std::vector<xcb_window_t> before = children(screen->root);
  const auto listPlace = [&]() -> std::pair<int, int> {
    for (xcb_window_t window : children(screen->root)) {
      if (std::find(before.begin(), before.end(), window) != before.end()) continue;
      auto* geometry = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), nullptr);
      if (geometry == nullptr) continue;
      const std::pair<int, int> place{geometry->x, geometry->y};
      std::free(geometry);
      return place;
    }
    return {-1, -1};
  };
  openList();
  const std::pair<int, int> shown = listPlace();
  EXPECT_EQ(shown.second, parentY + listTop) << "just under the Algorithm box";
  typeKeys({keyEscape});
  ASSERT_TRUE(until([&] { return children(screen->root).size() == before.size(); }));

  resizeAsSocket(392, 196);
  ASSERT_TRUE(until([&] { return pixels(391, 10, 1, 1) == pixels(319, 10, 1, 1); }));
  openList();
  EXPECT_EQ(listPlace(), shown);
  typeKeys({keyEscape});
  ASSERT_TRUE(until([&] { return children(screen->root).size() == before.size(); }));
}

TEST_F(SocketEditorTest, AWindowMadeLargerShowsThePanelUnchangedAndBackgroundBesideIt) {
  struct Case {
    float scale;
    int panelWidth, panelHeight;
    uint16_t width, height;
  };
  for (const Case& c :
       {Case{1, 320, 196, 392, 196}, Case{2, 640, 392, 767, 392}, Case{1, 320, 196, 767, 392}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at scale " << c.scale);
    open();
    growParent(c.width, c.height);  // the whole window is on the server, for reading back
    if (c.scale != 1) setScale(c.scale);
    // The panel as the editor shows it at its own size, once two reads a few rounds apart agree.
    std::vector<uint8_t> panel;
    ASSERT_TRUE(until([&] {
      const std::vector<uint8_t> earlier = pixels(0, 0, c.panelWidth, c.panelHeight);
      for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tick();
      }
      panel = pixels(0, 0, c.panelWidth, c.panelHeight);
      return !panel.empty() && panel == earlier;
    }));
    ASSERT_EQ(panel.size(), size_t(c.panelWidth) * c.panelHeight * 4);
    resizeAsSocket(c.width, c.height);
    const auto outside = [&](int x, int y) { return x >= c.panelWidth || y >= c.panelHeight; };
    const auto shown = [&] {
      const std::vector<uint8_t> image = pixels(0, 0, c.width, c.height);
      if (image.size() != size_t(c.width) * c.height * 4) return false;
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          const uint8_t* at = &image[(size_t(y) * c.width + x) * 4];
          if (outside(x, y)) {
            if (!std::equal(background.begin(), background.end(), at)) return false;
          } else if (!std::equal(at, at + 3, &panel[(size_t(y) * c.panelWidth + x) * 4])) {
            return false;
          }
        }
      }
      return true;
    };
    EXPECT_TRUE(until(shown)) << "black or stretched pixels in the read-back";
    closeInstance();
  }
}

}  // namespace
}  // namespace corvan::e2e
