// Keys that the host forwards through its plug view, turned into the key events the editor's
// own window would have produced, so the panel handles both alike (Ctrl-letter shortcuts too).
#pragma once

#include <cstdint>

#include "framework/editor/editor.h"
#include "native/event.h"

namespace corvan::panelkit {

// The raw key of an event that stands for no key symbol.
inline constexpr uint32_t noRawKey = 65535;

// The host's modifier bits.
inline constexpr int16_t hostShift = 1;
inline constexpr int16_t hostAlternate = 2;
inline constexpr int16_t hostCommand = 4;
inline constexpr int16_t hostControl = 8;

// The toolkit's key for a host virtual key code; KeyNone for every code without one.
native::Key hostKeys(int16_t code);

// The character a host key stands for: the host's own character for code 0, the digit,
// sign or letter of the keypad and ASCII codes (the host's character first when it gives
// one), and none (0) for every other code.
uint32_t hostCharacter(const plugin::EditorKey& key);

// The lower-case letter "a"-"z" a character names with Ctrl held (control characters 1-26
// included), or noRawKey.
uint32_t rawLetter(uint32_t character);

// A key-down event for a host key.
native::Event hostEvent(const plugin::EditorKey& key);

}  // namespace corvan::panelkit
