// The keyboard map of a display and the translation of key codes into key symbols,
// characters and named keys (shift, caps lock, shift lock, num lock and mode switch).
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "native/event.h"

namespace corvan::native {

// X modifier and button state bits.
inline constexpr uint32_t x11ShiftMask = 0x1;
inline constexpr uint32_t x11LockMask = 0x2;
inline constexpr uint32_t x11ControlMask = 0x4;
inline constexpr uint32_t x11Mod1Mask = 0x8;
inline constexpr uint32_t x11Mod4Mask = 0x40;
inline constexpr uint32_t x11Button1Mask = 0x100;
inline constexpr uint32_t x11Button2Mask = 0x200;
inline constexpr uint32_t x11Button3Mask = 0x400;

struct x11Keymap {
  uint32_t minKeycode = 0;
  uint32_t perCode = 0;  // key symbols per key code
  std::vector<uint32_t> syms;
  uint32_t numLock = 0;  // the modifier bit carrying Num_Lock, 0 if none
  uint32_t modeSwitch = 0;
  bool lockIsCaps = false;
  bool lockIsShift = false;

  // The symbol of column `col` of `code`, 0 outside the table.
  uint32_t sym(uint32_t code, uint32_t col) const;
  // Learns numLock, modeSwitch and the meaning of Lock from the modifier map: eight rows
  // (Shift, Lock, Control, Mod1 .. Mod5) of `perModifier` key codes each.
  void readModifiers(const std::vector<uint8_t>& modifierCodes, uint32_t perModifier);
};

// The key symbol a key code gives in a modifier state.
uint32_t lookup(const x11Keymap& keymap, uint32_t code, uint32_t state);
// (lower, upper) case of a Latin-1 or Unicode key symbol.
std::pair<uint32_t, uint32_t> convertCase(uint32_t sym);
// The character a key symbol types, 0 for none.
int32_t keysymRune(uint32_t sym);
Key keysymKey(uint32_t sym);
// Modifiers of an X state, and the held-button mask.
Modifiers x11Modifiers(uint32_t state);
ButtonMask x11Buttons(uint32_t state);

// Reads the keyboard and modifier mappings from the server.
Result<x11Keymap> loadKeymap(xcb_connection_t* conn);

}  // namespace corvan::native
