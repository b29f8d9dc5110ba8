// The clipboard against real peers: what other clients read from our owner (through xclip
// and through the test host's own requests), what we paste from xclip, the size limits, and
// the owner outliving the window that copied.
#include <gtest/gtest.h>

#include <cstring>

#include "native/errors.h"
#include "peer_process.h"
#include "x11_fixture.h"

namespace corvan::native {
namespace {

// Each test runs one real window with a host handler that writes to a log, against an X server and
// sometimes a second client. Copies go out through SetClipboardText and are read back by xclip or
// by convert, which asks as a foreign requestor would. Pastes start with RequestClipboardText and
// come back as an EventClipboard in the log, but only while the window is pumped, so pasted pumps
// as it waits. The clipboard owner lives apart from the window, which is why tests can close the
// window and still read the text.
class NativeClipboard : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // tested here before the window is opened.
    if (IsSkipped() || HasFatalFailure()) return;
    Options o;
    o.Size = {100, 100};
    o.Handler = log.handler();
    window = open(o);
    ASSERT_NE(window, nullptr);
    clipboardAtom = atom("CLIPBOARD");
  }
  void TearDown() override {
    window.reset();
    // Resetting the window does not end the clipboard owner, so it is shut down separately;
    // otherwise it would go on holding CLIPBOARD.
    ShutdownClipboard();
    X11Test::TearDown();
  }

  struct Answer {
    xcb_atom_t property = 0;  // as named in the SelectionNotify; 0 for a refusal
    xcb_atom_t type = 0;
    std::string data;
  };
  // Asks the current CLIPBOARD owner for `target` as a requestor of the test host's own.
  Answer convert(xcb_atom_t target, xcb_atom_t into) {
    // A fresh requestor window for each request means that a property left by an earlier answer
    // can't be mistaken for this one.
    const xcb_window_t requestor = xcb_generate_id(conn);
    xcb_create_window(conn, 0, requestor, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_convert_selection(conn, requestor, clipboardAtom, target, into, XCB_CURRENT_TIME);
    Answer answer;
    bool notified = false;
    waitUntil([&] { return notified; },
              [&] {
                for (const auto& event : takeEvents()) {
                  // The mask drops the top bit, which the server sets on events sent by a client.
                  // An owner's SelectionNotify (31) arrives that way as 159. Other events taken in
                  // the same batch are skipped.
                  if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) continue;
                  const auto* notify =
                      reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
                  EXPECT_EQ(notify->target, target);
                  answer.property = notify->property;
                  notified = true;
                }
              });
    EXPECT_TRUE(notified) << "no SelectionNotify";
    // After a refusal there is no property to read, so type stays 0 and data stays empty.
    if (answer.property != 0)
      answer.data = X11Test::property(requestor, answer.property, &answer.type);
    // Destroying the window also destroys the property on it, so this has to follow the read.
    xcb_destroy_window(conn, requestor);
    sync();
    return answer;
  }
  xcb_window_t selectionOwner() {
    auto reply =
        xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, clipboardAtom), nullptr);
    // A failed reply counts as 0, the same value as a selection without an owner.
    const xcb_window_t owner = reply ? reply->owner : 0;
    free(reply);
    return owner;
  }
  // Pumps until the paste has been answered.
  std::vector<Event> pasted() {
    waitUntil([&] { return !log.of(EventClipboard).empty(); }, [&] { window->Pump(256); });
    // One more pump after the first answer lets a second, unwanted one show up in the count that
    // callers check.
    window->Pump(256);
    return log.of(EventClipboard);
  }

  // Declared before window and so destroyed after it, because the window's handler comes from this
  // log.
  EventLog log;
  std::unique_ptr<Window> window;
  xcb_atom_t clipboardAtom = 0;
};

TEST_F(NativeClipboard, CopiedTextIsServedForEveryTarget) {
  const xcb_atom_t utf8 = atom("UTF8_STRING");
  const xcb_atom_t text = atom("TEXT");
  const xcb_atom_t targets = atom("TARGETS");
  const xcb_atom_t into = atom("TOVRA_TEST_PROPERTY");
  struct Case {
    const char* copied;
    xcb_atom_t target;
    xcb_atom_t type;
    std::string data;
  };
  // U+00E9 is C3 A9 in UTF-8 and the single byte E9 in Latin-1, so STRING and TEXT both get E9
  // with type STRING. U+20AC has no Latin-1 byte: STRING gets a question mark, while TEXT switches
  // to UTF8_STRING and keeps the character. The last literal is split because b is a hex digit and
  // would otherwise become part of the escape.
  const Case cases[] = {
      {"\xC3\xA9", utf8, utf8, "\xC3\xA9"},
      {"\xC3\xA9", XCB_ATOM_STRING, XCB_ATOM_STRING, "\xE9"},
      {"\xC3\xA9", text, XCB_ATOM_STRING, "\xE9"},
      {"\xE2\x82\xAC", XCB_ATOM_STRING, XCB_ATOM_STRING, "?"},
      {"\xE2\x82\xAC", text, utf8, "\xE2\x82\xAC"},
      {"a\xFF"
       "b",
       XCB_ATOM_STRING, XCB_ATOM_STRING, "a?b"},  // an invalid byte reads as U+FFFD
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(window->SetClipboardText(c.copied));
    const Answer answer = convert(c.target, into);
    EXPECT_EQ(answer.property, into) << c.copied;
    EXPECT_EQ(answer.type, c.type) << c.copied;
    EXPECT_EQ(answer.data, c.data) << c.copied;
  }

  const Answer list = convert(targets, into);
  EXPECT_EQ(list.type, XCB_ATOM_ATOM);
  // Four atoms of 4 bytes each. This must be fatal, since the memcpy below reads exactly 16 bytes.
  ASSERT_EQ(list.data.size(), 16u);
  xcb_atom_t offered[4];
  std::memcpy(offered, list.data.data(), sizeof offered);
  EXPECT_EQ(std::vector<xcb_atom_t>(offered, offered + 4),
            (std::vector<xcb_atom_t>{targets, utf8, XCB_ATOM_STRING, text}));

  // No property named: the answer goes into the property named by the target.
  const Answer unnamed = convert(utf8, XCB_NONE);
  EXPECT_EQ(unnamed.property, utf8);
  // The text is still that of the last case. As UTF8_STRING the invalid byte is passed on
  // unchanged; only the conversion to STRING replaced it.
  EXPECT_EQ(unnamed.data,
            "a\xFF"
            "b");
  // A target we do not offer is refused.
  EXPECT_EQ(convert(atom("image/png"), into).property, 0u);
}

TEST_F(NativeClipboard, XclipReadsWhatWeCopyAlsoAfterTheWindowClosed) {
  ASSERT_FALSE(window->SetClipboardText("caf\xC3\xA9"));
  EXPECT_EQ(runPeer({"xclip", "-o", "-selection", "clipboard"}),
            (std::pair<std::string, bool>{"caf\xC3\xA9", true}));
  EXPECT_EQ(runPeer({"xclip", "-o", "-selection", "clipboard", "-t", "STRING"}),
            (std::pair<std::string, bool>{"caf\xE9", true}));
  // From here on no window is left, so the next read can only be answered by the separate owner.
  window->Close();
  window.reset();
  EXPECT_EQ(runPeer({"xclip", "-o", "-selection", "clipboard"}).first, "caf\xC3\xA9");
  ShutdownClipboard();
  EXPECT_EQ(selectionOwner(), 0u);
}

TEST_F(NativeClipboard, TextMustBeNonEmptyAndAtMost65536Bytes) {
  EXPECT_FALSE(window->SetClipboardText(std::string(65536, 'x')));
  // Reading the text back shows that the largest accepted size also reaches a requestor in full.
  EXPECT_EQ(convert(atom("UTF8_STRING"), atom("TOVRA_TEST_PROPERTY")).data.size(), 65536u);
  EXPECT_EQ(window->SetClipboardText(std::string(65537, 'x')).Text(),
            "native: clipboard text empty or too long");
  // Empty text is an error with the same message as text that is too long, not a way to clear the
  // clipboard.
  EXPECT_EQ(window->SetClipboardText("").Text(), "native: clipboard text empty or too long");
}

TEST_F(NativeClipboard, OwnerEndsWhenAnotherClientTakesTheClipboard) {
  ASSERT_FALSE(window->SetClipboardText("first"));
  const xcb_window_t ourOwner = selectionOwner();
  ASSERT_NE(ourOwner, 0u);
  // Counted after the copy, so the owner's own connection is included: if this is 3, it falls to 2
  // when the owner ends and is 3 again after the next copy.
  const int clients = clientCount();

  // A stale clear (we still own the selection) keeps the owner serving.
  xcb_selection_clear_event_t stale{};
  stale.response_type = XCB_SELECTION_CLEAR;
  stale.owner = ourOwner;
  stale.selection = clipboardAtom;
  // With an empty event mask the server delivers to the client that created the window, here the
  // owner. The conversion below is requested after it, so the owner gets the clear first and must
  // still answer.
  xcb_send_event(conn, 0, ourOwner, 0, reinterpret_cast<const char*>(&stale));
  sync();
  EXPECT_EQ(convert(atom("UTF8_STRING"), atom("TOVRA_TEST_PROPERTY")).data, "first");

  // The test host takes the clipboard: our owner closes its connection.
  xcb_set_selection_owner(conn, parent, clipboardAtom, XCB_CURRENT_TIME);
  sync();
  // The owner closes its connection in its own time after the server's SelectionClear, so the
  // count has to be polled.
  EXPECT_TRUE(waitUntil([&] { return clientCount() == clients - 1; }));
  ASSERT_FALSE(window->SetClipboardText("second"));
  EXPECT_EQ(clientCount(), clients);  // a new owner on a new connection
  EXPECT_EQ(convert(atom("UTF8_STRING"), atom("TOVRA_TEST_PROPERTY")).data, "second");
}

TEST_F(NativeClipboard, PastesFromXclipWithUTF8) {
  // With -quiet xclip stays in the foreground, so this process itself is the owner that serves the
  // paste.
  PeerProcess owner({"xclip", "-i", "-quiet", "-selection", "clipboard"},
                    "h\xC3\xA4llo \xE2\x82\xAC");
  ASSERT_TRUE(owner.started());
  // A paste requested before xclip has taken the selection would find no owner and arrive as not
  // Ok.
  ASSERT_TRUE(waitUntil([&] { return selectionOwner() != 0; }));
  window->RequestClipboardText();
  const auto events = pasted();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].Ok);
  EXPECT_EQ(events[0].Text, "h\xC3\xA4llo \xE2\x82\xAC");
}

TEST_F(NativeClipboard, FallsBackToStringForALatin1Owner) {
  // The test host owns the clipboard and, like old clients, refuses UTF8_STRING.
  xcb_set_selection_owner(conn, parent, clipboardAtom, XCB_CURRENT_TIME);
  sync();
  std::vector<xcb_atom_t> asked;
  auto serve = [&] {
    for (const auto& event : takeEvents()) {
      if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) continue;
      const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
      asked.push_back(request->target);
      // Zeroed, so property stays 0 and the answer is a refusal unless the STRING branch fills it
      // in.
      xcb_selection_notify_event_t notify{};
      notify.response_type = XCB_SELECTION_NOTIFY;
      notify.time = request->time;
      notify.requestor = request->requestor;
      notify.selection = request->selection;
      notify.target = request->target;
      if (request->target == XCB_ATOM_STRING) {
        // The data must be in place before the notify goes out, because the notify tells the
        // requestor to read it.
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                            XCB_ATOM_STRING, 8, 3, "\xE9t\xE9");
        notify.property = request->property;
      }
      xcb_send_event(conn, 0, request->requestor, 0, reinterpret_cast<const char*>(&notify));
    }
  };
  window->RequestClipboardText();
  // The test plays the owner and the window by turns: the STRING request is only sent once the
  // window has been pumped and has seen the refusal of UTF8_STRING.
  waitUntil([&] { return !log.of(EventClipboard).empty(); },
            [&] {
              serve();
              window->Pump(256);
            });
  EXPECT_EQ(asked, (std::vector<xcb_atom_t>{atom("UTF8_STRING"), XCB_ATOM_STRING}));
  const auto events = log.of(EventClipboard);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].Ok);
  // The three Latin-1 bytes E9 74 E9 become five in UTF-8, C3 A9 74 C3 A9.
  EXPECT_EQ(events[0].Text, "\xC3\xA9t\xC3\xA9");
}

TEST_F(NativeClipboard, AnswerOfAnotherTypeArrivesAsNotOk) {
  // xclip with a STRING target answers a UTF8_STRING request with STRING data.
  PeerProcess owner({"xclip", "-i", "-quiet", "-selection", "clipboard", "-t", "STRING"}, "abc");
  ASSERT_TRUE(owner.started());
  ASSERT_TRUE(waitUntil([&] { return selectionOwner() != 0; }));
  window->RequestClipboardText();
  const auto events = pasted();
  ASSERT_EQ(events.size(), 1u);
  // Only a refusal leads to the STRING fallback. An answer of the wrong type ends the paste, even
  // though abc would read the same in both encodings.
  EXPECT_FALSE(events[0].Ok);
}

TEST_F(NativeClipboard, TooLongPasteArrivesAsNotOk) {
  PeerProcess owner({"xclip", "-i", "-quiet", "-selection", "clipboard"}, std::string(70000, 'y'));
  ASSERT_TRUE(owner.started());
  ASSERT_TRUE(waitUntil([&] { return selectionOwner() != 0; }));
  window->RequestClipboardText();
  const auto events = pasted();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].Ok);
  // 70000 bytes is over the 65536 limit, and the text is dropped as a whole rather than cut.
  EXPECT_TRUE(events[0].Text.empty());
}

TEST_F(NativeClipboard, PastesOurOwnTextAndOnlyTheLastOfTwoRequests) {
  ASSERT_FALSE(window->SetClipboardText("from ourselves"));
  window->RequestClipboardText();
  window->RequestClipboardText();  // abandons the first
  const auto events = pasted();
  // Give a stray answer to the first request time to arrive and be ignored.
  sync();
  window->Pump(256);
  // Read from the log again, because events was copied before the last pump.
  ASSERT_EQ(log.of(EventClipboard).size(), 1u);
  EXPECT_TRUE(events[0].Ok);
  EXPECT_EQ(events[0].Text, "from ourselves");
  // The first child of parent is our window, so this counts the windows inside it.
  EXPECT_EQ(children(children(parent).at(0)).size(), 0u);  // the requestor is gone
}

TEST_F(NativeClipboard, NothingToPasteArrivesAsNotOk) {
  // An owner left over from elsewhere would make the paste succeed, so its absence is checked
  // first.
  ASSERT_EQ(selectionOwner(), 0u);
  window->RequestClipboardText();
  const auto events = pasted();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].Ok);
}

}  // namespace
}  // namespace corvan::native
