// The one-line text entry a control opens in its value field: characters, caret and selection,
// and the editing operations on them. The panel owns at most one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvan::panelkit {

class widget;

inline constexpr size_t entryLimit = 24;  // the entry never holds more characters

struct entry {
  widget* w = nullptr;  // the control being typed into
  std::u32string text;
  size_t caret = 0;       // 0 .. text.size()
  size_t anchor = 0;      // the other end of the selection; equal to caret when none
  std::u32string before;  // the text the entry opened with

  bool operator==(const entry&) const = default;

  size_t selectionStart() const { return caret < anchor ? caret : anchor; }
  size_t selectionEnd() const { return caret < anchor ? anchor : caret; }
  bool hasSelection() const { return caret != anchor; }

  // Opens with `initial`, wholly selected.
  void start(widget* control, std::u32string initial);
  // The caret moves by `delta` characters within the text; the anchor follows unless extending.
  void moveBy(long delta, bool extend);
  void moveTo(size_t position, bool extend);
  void selectAll();
  // Replaces the selection with as many characters of `typed` as fit (control characters
  // removed); the caret ends after them, nothing selected.
  void insert(std::u32string_view typed);
  // Deletes the selection, or else the character before (direction < 0) or after the caret.
  void erase(int direction);
  std::u32string selected() const;
};

// UTF-8 conversions for the entry's text (invalid bytes read as U+FFFD).
std::u32string fromUTF8(std::string_view text);
std::string toUTF8(std::u32string_view text);

// The first line of a clipboard text without surrounding white space.
std::string_view firstLine(std::string_view text);

}  // namespace corvan::panelkit
