// Editing the text entry's characters, caret and selection.
#include "panelkit/entry/text_entry.h"

#include <algorithm>

#include "native/text_encoding.h"
#include "panelkit/controls/number_text.h"

namespace corvan::panelkit {

// Selects the whole text with the caret at its end, so the first insert replaces it. `before` is
// copied after the cut to entryLimit and so matches the text as editing begins.
void entry::start(widget* control, std::u32string initial) {
  w = control;
  if (initial.size() > entryLimit) initial.resize(entryLimit);
  text = std::move(initial);
  before = text;
  anchor = 0;
  caret = text.size();
}

// Extending leaves the anchor where it was, so the selection grows or shrinks from there;
// otherwise both ends meet and nothing is selected.
void entry::moveTo(size_t position, bool extend) {
  caret = std::min(position, text.size());
  if (!extend) anchor = caret;
}

void entry::moveBy(long delta, bool extend) {
  // Computed signed, so a step left from 0 gives -1 and clamps to 0 instead of wrapping to a huge
  // position.
  const long target =
      std::clamp(static_cast<long>(caret) + delta, 0L, static_cast<long>(text.size()));
  moveTo(static_cast<size_t>(target), extend);
}

void entry::selectAll() {
  anchor = 0;
  caret = text.size();
}

void entry::insert(std::u32string_view typed) {
  std::u32string clean;
  for (char32_t c : typed) {
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) clean += c;
  }
  const size_t from = selectionStart();
  const size_t to = selectionEnd();
  const size_t kept = text.size() - (to - from);
  // Selected characters are about to go, so they free room: with 5 characters and 2 selected, 3
  // are kept and entryLimit - 3 may come in. Input beyond that is cut off at its end.
  const size_t room = kept >= entryLimit ? 0 : entryLimit - kept;
  if (clean.size() > room) clean.resize(room);
  text.replace(from, to - from, clean);
  caret = anchor = from + clean.size();
}

void entry::erase(int direction) {
  // With nothing selected, one neighbouring character is selected first and then replaced by
  // nothing. At either end of the text the move clamps, so the text stays unchanged.
  if (!hasSelection()) moveBy(direction < 0 ? -1 : 1, true);
  insert(U"");
}

std::u32string entry::selected() const {
  return text.substr(selectionStart(), selectionEnd() - selectionStart());
}

std::u32string fromUTF8(std::string_view text) {
  const std::vector<char32_t> characters = native::decodeUTF8(text);
  return std::u32string(characters.begin(), characters.end());
}

std::string toUTF8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    // Surrogates and values past the Unicode range have no valid UTF-8 form and become U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // U+20AC, for example, becomes the bytes E2 82 AC.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string_view firstLine(std::string_view text) {
  const size_t end = text.find_first_of("\r\n");
  return trimmed(text.substr(0, end));
}

}  // namespace corvan::panelkit
