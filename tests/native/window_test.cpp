// The child window against a real server: creation checks, what the window looks like from
// outside, presentation read back pixel by pixel, exposure, resizing and a parent that the
// host destroys under an open window.
#include "native/window.h"

#include <gtest/gtest.h>

#include <cstring>

#include "native/errors.h"
#include "x11_fixture.h"

namespace corvan::native {
namespace {

// An RGBA image whose pixel (x, y) is (x % 256, y % 256, 99, 1).
struct Frame {
  Frame(int32_t width, int32_t height) : pixels(static_cast<size_t>(width * height) * 4) {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
        // Values wrap at 256, so column 999 is stored as 231; expected() wraps the same way.
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = 99;
        // Alpha 1 is neither of the fourth bytes the tests expect, 0 or 255, so a source alpha
        // copied to the server would show.
        p[3] = 1;
      }
    }
    // The image is a view of pixels, so a Frame must outlive each use of its image.
    image = RGBA{pixels, width * 4, Rectangle{{0, 0}, {width, height}}};
  }
  std::vector<uint8_t> pixels;
  RGBA image;
};

Options options(int32_t width, int32_t height, InputMask input = InputKeyboard) {
  Options o;
  o.Size = {width, height};
  o.Title = "Tovra Reverb";
  o.Input = input;
  return o;
}

// Server bytes B, G, R of window pixel (x, y) after presenting a Frame of the same size.
std::vector<uint8_t> expected(int32_t x, int32_t y, uint8_t fourth) {
  // The fourth byte depends on the window's depth: the tests pass 0 for the default parent and 255
  // for a 32-bit one.
  return {99, static_cast<uint8_t>(y), static_cast<uint8_t>(x), fourth};
}

TEST(NativeOpen, RefusesBadArgumentsBeforeTouchingTheServer) {
  EXPECT_TRUE(Supports("X11EmbedWindowID"));
  EXPECT_FALSE(Supports("HWND"));
  struct Case {
    const char* platform;
    uintptr_t parent;
    Size size;
    const char* message;
  };
  // Parent 5 is a made-up id. It does no harm because each case must fail on its arguments alone,
  // without asking the server whether the window exists.
  for (const Case& c : {Case{"X11EmbedWindowID", 0, {10, 10}, "native: invalid parent or size"},
                        Case{"X11EmbedWindowID", 5, {0, 10}, "native: invalid parent or size"},
                        Case{"X11EmbedWindowID", 5, {10, -1}, "native: invalid parent or size"},
                        Case{"HWND", 5, {10, 10}, "native: unsupported"}}) {
    Options o;
    o.Size = c.size;
    auto [window, err] = Open(c.platform, c.parent, o);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(err.Text(), c.message) << c.platform << " " << c.parent;
  }
  auto [window, err] = Open("HWND", 5, options(1, 1));
  EXPECT_TRUE(Is(err, ErrUnsupported));
}

using NativeWindow = X11Test;

TEST_F(NativeWindow, OpenRefusesMissingAndInputOnlyParents) {
  // An id that names no window on the server must be reported as a parent that has gone, not as a
  // bad argument.
  auto [gone, goneErr] = Open("X11EmbedWindowID", 0x7FFFFF0, options(10, 10));
  EXPECT_TRUE(Is(goneErr, ErrParentGone)) << goneErr.Text();

  const xcb_window_t inputOnly = xcb_generate_id(conn);
  xcb_create_window(conn, 0, inputOnly, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  // Open uses a connection of its own, so the server must have handled the creation before Open
  // looks the window up.
  sync();
  // X allows no InputOutput child inside an InputOnly window, so the parent's class has to be
  // checked before the child is created.
  auto [window, err] = Open("X11EmbedWindowID", inputOnly, options(10, 10));
  EXPECT_EQ(err.Text(), "native: X11 parent is not an InputOutput window");
  xcb_destroy_window(conn, inputOnly);
}

TEST_F(NativeWindow, ChildCarriesTitleXEmbedInfoAndTheEventMasks) {
  for (InputMask input : {InputKeyboard, InputMask{0}}) {
    auto window = open(options(320, 196, input));
    ASSERT_NE(window, nullptr);
    const auto kids = children(parent);
    ASSERT_EQ(kids.size(), 1u);
    const xcb_window_t child = kids[0];
    EXPECT_EQ(property(child, XCB_ATOM_WM_NAME), "Tovra Reverb");
    xcb_atom_t type = 0;
    // The property must carry its own name as its type, and its value is two 32-bit words, hence
    // the 8 bytes checked below.
    const std::string info = property(child, atom("_XEMBED_INFO"), &type);
    EXPECT_EQ(type, atom("_XEMBED_INFO"));
    ASSERT_EQ(info.size(), 8u);
    uint32_t words[2];
    std::memcpy(words, info.data(), sizeof words);
    EXPECT_EQ(words[0], 0u);  // version
    EXPECT_EQ(words[1], 1u);  // mapped
    // The selected events depend on Options::Input. The masks differ by 0x73, which is selected
    // only with keyboard input; 0x22A00C is selected either way.
    EXPECT_EQ(allEventMasks(child), input != 0 ? 0x22A07Fu : 0x22A00Cu);
    auto geometry = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, child), nullptr);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->width, 320);
    EXPECT_EQ(geometry->height, 196);
    free(geometry);
    EXPECT_TRUE(window->Alive());
    EXPECT_EQ(window->Size(), (Size{320, 196}));
    window->Close();
    // The second round expects exactly one child again, so Close has to destroy the window on the
    // server and not just forget it.
    EXPECT_TRUE(children(parent).empty());
  }
}

TEST_F(NativeWindow, PresentSendsTheWholeFrameInSplitRequests) {
  // 1000 pixels a row: 65 rows per request, 5 requests for 300 rows.
  const xcb_window_t wide = xcb_generate_id(conn);
  // Values follow the order of their mask bits: background pixel 0, then override-redirect 1,
  // which keeps a window manager from moving or reframing the window.
  const uint32_t values[] = {0, 1};
  xcb_create_window(conn, 0, wide, screen->root, 0, 0, 1000, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(conn, wide);
  sync();
  auto window = open(options(1000, 300), wide);
  ASSERT_NE(window, nullptr);
  const xcb_window_t child = children(wide).at(0);
  Frame frame(1000, 300);
  ASSERT_FALSE(window->Present(frame.image));
  settle(*window);
  sync();
  // Requests start at rows 0, 65, 130, 195 and 260, so the rows sit on both sides of three of
  // those joins and at the frame's two ends. Columns 255 and 256 are where the stored value wraps.
  for (int y : {0, 64, 65, 129, 130, 259, 260, 299}) {
    for (int x : {0, 255, 256, 999}) {
      EXPECT_EQ(pixelAt(child, x, y), expected(x, y, 0)) << x << "," << y;
    }
  }
  window->Close();
  // This parent was made by the test and is not the fixture's own, so it is destroyed here.
  xcb_destroy_window(conn, wide);
}

TEST_F(NativeWindow, PresentScalesAnImageOfAnotherSize) {
  auto window = open(options(200, 150));
  const xcb_window_t child = children(parent).at(0);
  Frame frame(400, 300);
  ASSERT_FALSE(window->Present(frame.image));
  settle(*window);
  sync();
  for (int y : {0, 1, 74, 149}) {
    for (int x : {0, 3, 127, 199}) {
      // The image is twice the window's size, so window pixel (127, 74) must show image pixel
      // (254, 148).
      EXPECT_EQ(pixelAt(child, x, y), expected(2 * x, 2 * y, 0)) << x << "," << y;
    }
  }
}

TEST_F(NativeWindow, Depth32ParentGetsOpaqueAlpha) {
  xcb_visualid_t visual = 0;
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem != 0;
       xcb_depth_next(&depths)) {
    if (depths.data->depth != 32) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
         xcb_visualtype_next(&visuals)) {
      // A depth can list several visuals; the last TrueColor one wins, and 0 means that none was
      // found.
      if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) visual = visuals.data->visual_id;
    }
  }
  if (visual == 0) GTEST_SKIP() << "the server offers no 32-bit TrueColor visual";
  const xcb_colormap_t colormap = xcb_generate_id(conn);
  // A window whose visual differs from its parent's cannot inherit the parent's colormap, so one
  // is made for this visual.
  xcb_create_colormap(conn, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visual);
  const xcb_window_t deep = makeParent(0, 32, visual, colormap);
  auto window = open(options(64, 48), deep);
  ASSERT_NE(window, nullptr);
  const xcb_window_t child = children(deep).at(0);
  Frame frame(64, 48);
  ASSERT_FALSE(window->Present(frame.image));
  settle(*window);
  sync();
  // The image's alpha is 1, yet the server must hold 255: the frame is shown opaque whatever alpha
  // the source carries.
  EXPECT_EQ(pixelAt(child, 5, 7), expected(5, 7, 255));
  EXPECT_EQ(pixelAt(child, 63, 47), expected(63, 47, 255));
  window->Close();
  xcb_destroy_window(conn, deep);
  // The colormap is freed last, after the window that uses it.
  xcb_free_colormap(conn, colormap);
}

TEST_F(NativeWindow, ExposureResendsTheKeptFrameThenAsksForARepaint) {
  EventLog log;
  Options o = options(100, 80);
  o.Handler = log.handler();
  auto window = open(o);
  const xcb_window_t child = children(parent).at(0);
  window->Pump(256);  // the first exposure, before any frame
  EXPECT_EQ(log.of(EventExpose).size(), 1u);
  Frame frame(100, 80);
  ASSERT_FALSE(window->Present(frame.image));
  settle(*window);
  // Clearing paints the black background and makes the server send an exposure.
  xcb_clear_area(conn, 1, child, 0, 0, 0, 0);
  sync();
  // Read before Pump, so the window has had no chance to react: this is the server's own
  // background painting.
  EXPECT_EQ(pixelAt(child, 40, 30), (std::vector<uint8_t>{0, 0, 0, 0}));
  window->Pump(256);
  // The handler hears of the exposure even though a kept frame exists; the one before the first
  // frame makes this the second.
  EXPECT_EQ(log.of(EventExpose).size(), 2u);
  settle(*window);
  // There was no second Present, so these pixels can only come from the frame the window kept.
  EXPECT_EQ(pixelAt(child, 40, 30), expected(40, 30, 0));

  // A resize to the same size keeps the frame; another size drops it until the next present.
  auto exposeAndRead = [&] {
    // A width and height of 0 clear the whole window, and the 1 asks the server to send exposure
    // events for it.
    xcb_clear_area(conn, 1, child, 0, 0, 0, 0);
    sync();
    window->Pump(256);
    settle(*window);
    return pixelAt(child, 40, 30);
  };
  ASSERT_FALSE(window->Resize({100, 80}));
  EXPECT_EQ(exposeAndRead(), expected(40, 30, 0));
  ASSERT_FALSE(window->Resize({90, 70}));
  // Pixel (40, 30) still lies inside 90 by 70, so black here means that the frame was dropped and
  // not that the pixel was cut off.
  EXPECT_EQ(exposeAndRead(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(NativeWindow, ResizeChangesTheWindowAndTheNextFrame) {
  auto window = open(options(100, 80));
  const xcb_window_t child = children(parent).at(0);
  EXPECT_EQ(window->Resize({0, 5}).Text(), "native: invalid size");
  // A refused size must leave the current one as it was.
  EXPECT_EQ(window->Size(), (Size{100, 80}));
  ASSERT_FALSE(window->Resize({301, 199}));
  EXPECT_EQ(window->Size(), (Size{301, 199}));
  // The backing scale is 1.0, so the backing size equals the window size.
  EXPECT_EQ(window->BackingSize(), (Point{301, 199}));
  EXPECT_EQ(window->BackingScale(), 1.0);
  Frame frame(301, 199);
  ASSERT_FALSE(window->Present(frame.image));
  settle(*window);
  sync();
  auto geometry = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, child), nullptr);
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(geometry->width, 301);
  EXPECT_EQ(geometry->height, 199);
  free(geometry);
  // The last pixel of an odd-sized window catches a frame still converted or sent at the old 100
  // by 80.
  EXPECT_EQ(pixelAt(child, 300, 198), expected(300, 198, 0));
}

TEST_F(NativeWindow, AnEmbedderResizeIsAnnouncedAndShowsTheBackgroundColour) {
  EventLog log;
  Options o = options(100, 80);
  o.Handler = log.handler();
  o.Background = 0x1D2A3F;
  auto window = open(o);
  const xcb_window_t child = children(parent).at(0);
  // The server's byte order is blue, green, red, so 0x1D2A3F reads back as 3F 2A 1D.
  const std::vector<uint8_t> background{0x3F, 0x2A, 0x1D};
  const auto backgroundAt = [&](int x, int y) {
    const std::vector<uint8_t> pixel = pixelAt(child, x, y);
    // The length is checked first so that a short read counts as no match; a fourth byte, if there
    // is one, is left out of the comparison.
    return pixel.size() >= 3 &&
           std::vector<uint8_t>(pixel.begin(), pixel.begin() + 3) == background;
  };
  // Nothing pumps the window here: the server paints the background by itself, before the window
  // has handled an event.
  EXPECT_TRUE(waitUntil([&] { return backgroundAt(50, 40); })) << "before any frame";

  ASSERT_FALSE(window->Resize({120, 90}));  // our own resize is no news to the handler
  settle(*window);
  const uint32_t larger[] = {150, 100};
  // Changing the child from the test's connection plays the embedder: the window learns of the new
  // size only through an event.
  xcb_configure_window(conn, child, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, larger);
  sync();
  ASSERT_TRUE(waitUntil([&] { return !log.of(EventResized).empty(); }, [&] { window->Pump(64); }));
  // Exactly one event shows that the earlier Resize to 120 by 90 was not announced.
  EXPECT_EQ(log.of(EventResized).size(), 1u);
  EXPECT_EQ(window->Size(), (Size{150, 100}));
  // Pixel (140, 95) lies outside the previous 120 by 90, so it can only have been painted after
  // the embedder enlarged the window.
  EXPECT_TRUE(waitUntil([&] { return backgroundAt(140, 95); })) << "the area the embedder added";
  Frame frame(150, 100);
  ASSERT_FALSE(window->Present(frame.image));
  settle(*window);
  EXPECT_EQ(pixelAt(child, 149, 99), expected(149, 99, 0));
}

TEST_F(NativeWindow, ParentDestroyedUnderAnOpenWindow) {
  EventLog log;
  Options o = options(100, 80);
  o.Handler = log.handler();
  auto window = open(o);
  Frame frame(100, 80);
  ASSERT_FALSE(window->Present(frame.image));
  settle(*window);
  // The server destroys child windows along with their parent, so the open window loses its X
  // window here without a call to Close.
  xcb_destroy_window(conn, parent);
  parent = 0;
  sync();
  // Alive must already be false before Pump has delivered the event.
  EXPECT_FALSE(window->Alive());
  window->Pump(256);
  EXPECT_EQ(log.of(EventDestroyed).size(), 1u);
  // The caller has not closed the window, so calls report ErrParentGone and not ErrClosed.
  EXPECT_TRUE(Is(window->Present(frame.image), ErrParentGone));
  EXPECT_TRUE(Is(window->Resize({50, 50}), ErrParentGone));
  EXPECT_EQ(window->Present(frame.image).Text(), "native: parent window is gone");
  auto [popup, popupErr] = window->OpenPopup(PopupOptions{{0, 0}, false, {10, 10}, "", nullptr});
  EXPECT_TRUE(Is(popupErr, ErrParentGone));
  window->RequestClipboardText();  // answered at once, and not Ok
  ASSERT_EQ(log.of(EventClipboard).size(), 1u);
  EXPECT_FALSE(log.of(EventClipboard)[0].Ok);
  // Close must still be accepted, although there is no X window left to destroy.
  window->Close();
  EXPECT_FALSE(window->Alive());
}

TEST_F(NativeWindow, HandlerMayDestroyTheWindowWhenTheParentGoes) {
  // What an editor does on EventDestroyed: forget its window from inside the handler.
  std::unique_ptr<Window> window;
  int destroyed = 0;
  Options o = options(100, 80);
  o.Handler = [&](Window*, const Event& event) {
    if (event.Kind == EventDestroyed) {
      ++destroyed;
      // This runs the Window's destructor while its own Pump is on the stack, so Pump must not
      // touch the object once the handler has returned.
      window.reset();
    }
    return true;
  };
  window = open(o);
  ASSERT_NE(window, nullptr);
  // A plain pointer makes the call, since the handler empties the unique_ptr meanwhile. It dangles
  // after Pump and must not be used again.
  Window* raw = window.get();
  xcb_destroy_window(conn, parent);
  parent = 0;
  sync();
  raw->Pump(256);  // the handler destroys the Window during this call
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(window, nullptr);
}

TEST_F(NativeWindow, ClosedWindowRefusesEverything) {
  auto window = open(options(120, 90));
  window->Close();
  window->Close();  // a second close does nothing
  EXPECT_TRUE(children(parent).empty());
  Frame frame(120, 90);
  EXPECT_TRUE(Is(window->Present(frame.image), ErrClosed));
  EXPECT_TRUE(Is(window->Resize({10, 10}), ErrClosed));
  EXPECT_TRUE(Is(window->SetClipboardText("x"), ErrClosed));
  EXPECT_TRUE(
      Is(window->OpenPopup(PopupOptions{{0, 0}, false, {10, 10}, "", nullptr}).err, ErrClosed));
  // Getters on a closed window return fixed values instead of errors: sizes are zero and the scale
  // is 1.0.
  EXPECT_EQ(window->Size(), (Size{0, 0}));
  EXPECT_EQ(window->BackingSize(), (Point{0, 0}));
  EXPECT_EQ(window->BackingScale(), 1.0);
  EXPECT_EQ(window->Pump(256), 0);
  EXPECT_FALSE(window->Alive());
  EXPECT_FALSE(window->Capture());
  // These calls return nothing to check; the test is that they come back without a crash on a
  // closed window.
  window->ReleaseCapture();
  window->Focus();
  window->RequestClipboardText();
}

TEST_F(NativeWindow, PassiveRowWiderThanARequestIsRefused) {
  // 65535 pixels of 4 bytes exceed the 65535 four-byte units of a request, less its header.
  Options o = options(65535, 1);
  o.X11Passive = true;
  auto window = open(o);
  ASSERT_NE(window, nullptr);
  const std::vector<uint8_t> pixels(4);
  const RGBA tiny{pixels, 4, Rectangle{{0, 0}, {1, 1}}};
  // The image is a single pixel, so the limit applies to the row scaled to the window's width and
  // not to the source. Open succeeds, and the refusal comes with Present.
  EXPECT_EQ(window->Present(tiny).Text(), "native: X11 frame row exceeds request size");
}

TEST_F(NativeWindow, WindowDestroyedWithoutCloseLeavesNothingBehind) {
  { auto window = open(options(50, 50)); }
  // The destructor ran on the window's own connection; this round trip on the test's connection
  // comes before the children are listed.
  sync();
  EXPECT_TRUE(children(parent).empty());
}

TEST_F(NativeWindow, PassiveWindowShowsFramesThroughItsBackground) {
  Options o = options(100, 80);
  o.X11Passive = true;
  auto window = open(o);
  ASSERT_NE(window, nullptr);
  const xcb_window_t child = children(parent).at(0);
  auto attributes =
      xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, child), nullptr);
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(attributes->map_state, XCB_MAP_STATE_UNMAPPED);
  // A passive window selects no events, which is why Pump below has nothing to deliver and returns
  // 0.
  EXPECT_EQ(attributes->all_event_masks, 0u);
  free(attributes);
  EXPECT_EQ(window->Pump(256), 0);
  Frame frame(100, 80);
  ASSERT_FALSE(window->Present(frame.image));
  settle(*window);
  sync();
  EXPECT_EQ(pixelAt(child, 10, 20), expected(10, 20, 0));
  // Clipboard and popups are refused as unsupported, not as closed: the window is alive and still
  // takes frames and resizes.
  EXPECT_TRUE(Is(window->SetClipboardText("x"), ErrUnsupported));
  EXPECT_TRUE(Is(window->OpenPopup(PopupOptions{{0, 0}, false, {10, 10}, "", nullptr}).err,
                 ErrUnsupported));
  EXPECT_FALSE(window->Capture());
  ASSERT_FALSE(window->Resize({120, 90}));
  Frame resized(120, 90);
  ASSERT_FALSE(window->Present(resized.image));
  // Pixel (119, 89) exists only at the new size, and it is read straight after Present, with no
  // settle in between.
  EXPECT_EQ(pixelAt(child, 119, 89), expected(119, 89, 0));
  // Passive windows find a vanished parent on their next checked request.
  xcb_destroy_window(conn, parent);
  parent = 0;
  sync();
  EXPECT_TRUE(Is(window->Present(frame.image), ErrParentGone));
  // Alive is asked after Present on purpose, as the failed request is how the window learns that
  // its parent is gone.
  EXPECT_FALSE(window->Alive());
  window->Close();
}

}  // namespace
}  // namespace corvan::native
