// Host-forwarded key codes and modifiers turned into the panel's own key events.
#include "panelkit/editor/host_keys.h"

namespace corvan::panelkit {
namespace {

// Host virtual key codes that stand for a character when the host gives none.
constexpr int16_t firstKeypadDigit = 24;  // KEY_NUMPAD0 .. KEY_NUMPAD9
constexpr int16_t lastKeypadDigit = 33;
constexpr int16_t keypadAdd = 35;
constexpr int16_t keypadSubtract = 37;
constexpr int16_t keypadDecimal = 38;
constexpr int16_t firstASCIIDigit = 128;  // KEY_0 .. KEY_9
constexpr int16_t lastASCIIDigit = 137;
constexpr int16_t firstASCIILetter = 145;  // KEY_A .. KEY_Z
constexpr int16_t lastASCIILetter = 170;
constexpr int16_t hostSpace = 7;

// What a code stands for, 0 for a code that stands for no character.
uint32_t standsFor(int16_t code) {
  if (code >= firstKeypadDigit && code <= lastKeypadDigit) {
    return static_cast<uint32_t>('0' + (code - firstKeypadDigit));
  }
  if (code >= firstASCIIDigit && code <= lastASCIIDigit) {
    return static_cast<uint32_t>('0' + (code - firstASCIIDigit));
  }
  if (code >= firstASCIILetter && code <= lastASCIILetter) {
    return static_cast<uint32_t>('a' + (code - firstASCIILetter));
  }
  switch (code) {
    case keypadAdd:
      return '+';
    case keypadSubtract:
      return '-';
    case keypadDecimal:
      return '.';
    default:
      return 0;
  }
}

// A lone UTF-16 surrogate is half of a character and types nothing.
uint32_t whole(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF ? 0 : unit; }

native::Modifiers hostModifiers(int16_t bits) {
  native::Modifiers mods = 0;
  if ((bits & hostShift) != 0) mods |= native::ModShift;
  if ((bits & hostAlternate) != 0) mods |= native::ModAlt;
  if ((bits & (hostCommand | hostControl)) != 0) mods |= native::ModControl;
  return mods;
}

}  // namespace

native::Key hostKeys(int16_t code) {
  switch (code) {
    case 1:  // KEY_BACK
      return native::KeyBackspace;
    case 2:  // KEY_TAB
      return native::KeyTab;
    case 4:   // KEY_RETURN
    case 19:  // KEY_ENTER
      return native::KeyEnter;
    case 6:  // KEY_ESCAPE
      return native::KeyEscape;
    case hostSpace:
      return native::KeySpace;
    case 9:  // KEY_END
      return native::KeyEnd;
    case 10:  // KEY_HOME
      return native::KeyHome;
    case 11:  // KEY_LEFT
      return native::KeyLeft;
    case 12:  // KEY_UP
      return native::KeyUp;
    case 13:  // KEY_RIGHT
      return native::KeyRight;
    case 14:  // KEY_DOWN
      return native::KeyDown;
    case 15:  // KEY_PAGEUP
      return native::KeyPageUp;
    case 16:  // KEY_PAGEDOWN
      return native::KeyPageDown;
    case 22:  // KEY_DELETE
      return native::KeyDelete;
    default:
      return native::KeyNone;
  }
}

uint32_t hostCharacter(const plugin::EditorKey& key) {
  if (key.Code == 0) return whole(key.Character);
  const uint32_t standing = standsFor(key.Code);
  if (standing == 0) return 0;
  const uint32_t given = whole(key.Character);
  return given != 0 ? given : standing;
}

uint32_t rawLetter(uint32_t character) {
  if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
  if (character >= 1 && character <= 26) character += 'a' - 1;
  return character >= 'a' && character <= 'z' ? character : noRawKey;
}

native::Event hostEvent(const plugin::EditorKey& key) {
  native::Event event;
  event.Kind = native::EventKeyDown;
  event.Key = hostKeys(key.Code);
  event.RawKey = noRawKey;
  event.Mods = hostModifiers(key.Modifiers);
  const uint32_t character = hostCharacter(key);
  if (key.Code == hostSpace) {
    event.Rune = ' ';
  } else if (character >= 32 && (event.Mods & ~native::ModShift) == 0) {
    event.Rune = static_cast<int32_t>(character);
  } else if (character != 0 && (key.Modifiers & hostCommand) != 0) {
    event.RawKey = rawLetter(character);
  }
  return event;
}

}  // namespace corvan::panelkit
