// Keys forwarded by the host become the key events the editor's own window would deliver.
#include "panelkit/editor/host_keys.h"

#include <gtest/gtest.h>

namespace corvan::panelkit {
namespace {

// One forwarded key and the event fields expected from it. A rune of 0 means the key types no
// text, and noRawKey means there is no letter for a shortcut.
struct HostKeyCase {
  const char* what;
  plugin::EditorKey key;  // character, code, modifiers
  native::Key named;
  native::Modifiers mods;
  int32_t rune;
  uint32_t raw;
};

// Text and shortcuts exclude each other: with Ctrl or Alt held the rune is 0, so a shortcut does
// not also type its letter. Space is the exception and keeps its rune under Ctrl. The raw letter
// is set only with hostCommand and is lower case, so 'c', 'C' and the control character 3 all give
// 'c'.
TEST(HostEvent, TranslatesKeysCharactersAndModifiers) {
  // Codes without a character are turned into one by a fixed distance within each group: keypad 29
  // - 24 gives '5', 137 - 80 is 57 or '9', and 147 - 48 is 99 or 'c'. Where the host also sends a
  // character for a letter code, that character wins and keeps its case, as code 145 with 'A'
  // shows. For F1 the code wins and the character is dropped.
  const HostKeyCase cases[] = {
      {"a plain character", {'x', 0, 0}, native::KeyNone, 0, 'x', noRawKey},
      {"a shifted character",
       {'X', 0, hostShift},
       native::KeyNone,
       native::ModShift,
       'X',
       noRawKey},
      {"a character with Alt held",
       {'x', 0, hostAlternate},
       native::KeyNone,
       native::ModAlt,
       0,
       noRawKey},
      {"Ctrl+C as the letter", {'c', 0, hostCommand}, native::KeyNone, native::ModControl, 0, 'c'},
      {"Ctrl+C as the control character",
       {3, 0, hostCommand},
       native::KeyNone,
       native::ModControl,
       0,
       'c'},
      {"Ctrl+Shift+C",
       {'C', 0, hostCommand | hostShift},
       native::KeyNone,
       native::ModShift | native::ModControl,
       0,
       'c'},
      {"Ctrl with a letter code and no character",
       {0, 147, hostCommand},
       native::KeyNone,
       native::ModControl,
       0,
       'c'},
      {"Ctrl with a digit is no letter",
       {'5', 0, hostCommand},
       native::KeyNone,
       native::ModControl,
       0,
       noRawKey},
      {"the Mac control bit alone is Ctrl, but no raw letter",
       {'c', 0, hostControl},
       native::KeyNone,
       native::ModControl,
       0,
       noRawKey},
      {"keypad 5 without a character", {0, 29, 0}, native::KeyNone, 0, '5', noRawKey},
      {"keypad 0 with the host's character", {'0', 24, 0}, native::KeyNone, 0, '0', noRawKey},
      {"keypad add", {0, 35, 0}, native::KeyNone, 0, '+', noRawKey},
      {"keypad subtract", {0, 37, 0}, native::KeyNone, 0, '-', noRawKey},
      {"keypad decimal", {0, 38, 0}, native::KeyNone, 0, '.', noRawKey},
      {"the ASCII digit code 9", {0, 137, 0}, native::KeyNone, 0, '9', noRawKey},
      {"the ASCII letter code z", {0, 170, 0}, native::KeyNone, 0, 'z', noRawKey},
      {"a letter code with the host's upper-case character",
       {'A', 145, hostShift},
       native::KeyNone,
       native::ModShift,
       'A',
       noRawKey},
      {"F1 types nothing", {0, 40, 0}, native::KeyNone, 0, 0, noRawKey},
      {"F1 ignores a character the host gives", {'q', 40, 0}, native::KeyNone, 0, 0, noRawKey},
      {"space always types a space",
       {0, 7, hostCommand},
       native::KeySpace,
       native::ModControl,
       ' ',
       noRawKey},
      {"Enter", {13, 4, 0}, native::KeyEnter, 0, 0, noRawKey},
      {"keypad Enter", {0, 19, 0}, native::KeyEnter, 0, 0, noRawKey},
      {"Shift+Tab", {0, 2, hostShift}, native::KeyTab, native::ModShift, 0, noRawKey},
      {"Backspace", {0, 1, 0}, native::KeyBackspace, 0, 0, noRawKey},
      {"Delete", {0, 22, 0}, native::KeyDelete, 0, 0, noRawKey},
      {"Page down", {0, 16, 0}, native::KeyPageDown, 0, 0, noRawKey},
      {"a lone surrogate types nothing", {0xD800, 0, 0}, native::KeyNone, 0, 0, noRawKey},
      {"a character beyond ASCII", {0x00E9, 0, 0}, native::KeyNone, 0, 0xE9, noRawKey},
  };
  for (const HostKeyCase& test : cases) {
    // The five checks below look alike for every row, so the trace puts the row's description into
    // a failure message.
    SCOPED_TRACE(test.what);
    // hostEvent is given no press or release flag, so its result is a key press for every row.
    const native::Event event = hostEvent(test.key);
    EXPECT_EQ(event.Kind, native::EventKeyDown);
    EXPECT_EQ(event.Key, test.named);
    EXPECT_EQ(event.Mods, test.mods);
    EXPECT_EQ(event.Rune, test.rune);
    EXPECT_EQ(event.RawKey, test.raw);
  }
}

// Two codes, 4 and 19, share KeyEnter, so the mapping cannot be reversed from the named key alone.
TEST(HostKeys, NamesEveryMappedCodeAndNothingElse) {
  const std::pair<int16_t, native::Key> mapped[] = {
      {1, native::KeyBackspace}, {2, native::KeyTab},    {4, native::KeyEnter},
      {6, native::KeyEscape},    {7, native::KeySpace},  {9, native::KeyEnd},
      {10, native::KeyHome},     {11, native::KeyLeft},  {12, native::KeyUp},
      {13, native::KeyRight},    {14, native::KeyDown},  {15, native::KeyPageUp},
      {16, native::KeyPageDown}, {19, native::KeyEnter}, {22, native::KeyDelete},
  };
  // The range runs past both ends of the table, to -1 below and 200 above. It therefore also
  // covers the letter and digit codes, which must stay KeyNone here because they type characters
  // instead of naming a key.
  for (int code = -1; code <= 200; ++code) {
    // Codes absent from the table, such as 3, 5 and 8, keep this default, so an added mapping
    // fails the test until it is listed above.
    native::Key expected = native::KeyNone;
    for (const auto& [mappedCode, key] : mapped) {
      if (mappedCode == code) expected = key;
    }
    EXPECT_EQ(hostKeys(static_cast<int16_t>(code)), expected) << code;
  }
}

// Control characters 1 to 26 stand for a to z, so 3 becomes 'c', the form in which some hosts send
// Ctrl+C. The rejected values include the direct neighbours of the accepted ranges: 0 and 27
// around the control characters, and '[', which follows 'Z'. Letters beyond ASCII, such as 0xE9,
// have no raw letter either.
TEST(RawLetter, LowerCasesLettersAndControlCharacters) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {'a', 'a'},     {'Z', 'z'},      {1, 'a'},        {26, 'z'},        {0, noRawKey},
      {27, noRawKey}, {'0', noRawKey}, {'[', noRawKey}, {0xE9, noRawKey},
  };
  for (const auto& [character, letter] : cases)
    EXPECT_EQ(rawLetter(character), letter) << character;
}

}  // namespace
}  // namespace corvan::panelkit
