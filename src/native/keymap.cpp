// Key symbol lookup with the server's keyboard map, and the symbol-to-character and
// symbol-to-key tables.
#include "native/keymap.h"

#include "native/x11_requests.h"

namespace corvan::native {

namespace {
constexpr uint32_t capsLockSym = 0xFFE5;
constexpr uint32_t shiftLockSym = 0xFFE6;
constexpr uint32_t numLockSym = 0xFF7F;
constexpr uint32_t modeSwitchSym = 0xFF7E;

bool isKeypad(uint32_t sym) { return sym >= 0xFF80 && sym <= 0xFFBD; }
uint32_t upperOf(uint32_t sym) { return convertCase(sym).second; }
}  // namespace

// The table is flat, perCode symbols to a key. With minKeycode 8 and perCode 7, code 10 column 1
// is entry 2 * 7 + 1 = 15. Testing code first keeps the unsigned subtraction from wrapping, and
// testing col keeps a lookup from running into the next key's symbols.
uint32_t x11Keymap::sym(uint32_t code, uint32_t col) const {
  if (code < minKeycode || col >= perCode) return 0;
  const uint64_t index = static_cast<uint64_t>(code - minKeycode) * perCode + col;
  if (index >= syms.size()) return 0;
  return syms[static_cast<size_t>(index)];
}

// Resolves each key code through sym(), so minKeycode, perCode and syms must be filled in first.
// Row 0 (Shift) is skipped because its state bit is fixed.
void x11Keymap::readModifiers(const std::vector<uint8_t>& modifierCodes, uint32_t perModifier) {
  numLock = 0;
  modeSwitch = 0;
  lockIsCaps = false;
  lockIsShift = false;
  for (uint32_t row = 1; row < 8; ++row) {
    if (row == 2) continue;  // Control says nothing about locks or groups
    for (uint32_t i = 0; i < perModifier; ++i) {
      const size_t at = static_cast<size_t>(row) * perModifier + i;
      if (at >= modifierCodes.size()) break;
      const uint32_t code = modifierCodes[at];
      if (code == 0) continue;
      for (uint32_t col = 0; col < perCode; ++col) {
        const uint32_t symbol = sym(code, col);
        if (row == 1) {
          if (symbol == capsLockSym) lockIsCaps = true;
          if (symbol == shiftLockSym) lockIsShift = true;
        } else {
          // A row's number is also its bit in the X state, so Num_Lock in row 4 (Mod2) gives 0x10.
          // If several rows carry the symbol, the last one wins.
          if (symbol == numLockSym) numLock = 1u << row;
          if (symbol == modeSwitchSym) modeSwitch = 1u << row;
        }
      }
    }
  }
}

uint32_t lookup(const x11Keymap& keymap, uint32_t code, uint32_t state) {
  uint32_t col = 0;
  // Mode switch selects the second pair of columns only if the key has a symbol there; other keys
  // keep typing from the first pair.
  if (keymap.modeSwitch != 0 && (state & keymap.modeSwitch) != 0 &&
      (keymap.sym(code, 2) != 0 || keymap.sym(code, 3) != 0)) {
    col = 2;
  }
  uint32_t lower = keymap.sym(code, col);
  uint32_t upper = keymap.sym(code, col + 1);
  // A key with a single symbol gets its pair from convertCase. A lone 0x41 becomes lower 0x61 and
  // upper 0x41, so lower is rewritten too; a caseless 0x31 serves as both.
  if (upper == 0) {
    const auto [l, u] = convertCase(lower);
    if (l == u) {
      upper = lower;
    } else {
      lower = l;
      upper = u;
    }
  }
  const bool shift = (state & x11ShiftMask) != 0;
  const bool lock = (state & x11LockMask) != 0;
  // The keypad's numeric symbols sit in the upper column, hence the test on upper. Num Lock
  // reverses Shift here: a key with 0xFF95 and 0xFFB7 gives 0xFFB7, and 0xFF95 with Shift held.
  // Caps Lock has no influence, but Shift Lock counts as Shift.
  if (keymap.numLock != 0 && (state & keymap.numLock) != 0 && isKeypad(upper)) {
    return (shift || (lock && keymap.lockIsShift)) ? lower : upper;
  }
  if (!shift && !lock) return lower;
  // Caps Lock changes the case of the unshifted symbol, so 0x61 becomes 0x41 while a digit stays a
  // digit. Shift Lock takes the upper column for every key, so the digit key gives its shifted
  // sign.
  if (lock && !shift) {
    if (keymap.lockIsCaps) return upperOf(lower);
    if (keymap.lockIsShift) return upper;
    return lower;
  }
  if (shift && lock && keymap.lockIsCaps) return upperOf(upper);
  if (shift) return upper;
  return lower;
}

// The two cases lie 32 apart. The gaps at 0xD7 and 0xF7 are the multiplication and division signs,
// which are not letters. A symbol without a pair comes back twice, which lookup takes to mean
// caseless.
std::pair<uint32_t, uint32_t> convertCase(uint32_t sym) {
  if ((sym >= 0x41 && sym <= 0x5A) || (sym >= 0xC0 && sym <= 0xD6) ||
      (sym >= 0xD8 && sym <= 0xDE)) {
    return {sym + 32, sym};
  }
  if ((sym >= 0x61 && sym <= 0x7A) || (sym >= 0xE0 && sym <= 0xFE && sym != 0xF7)) {
    return {sym, sym - 32};
  }
  if (sym >= 0x1000041 && sym <= 0x100005A) return {sym + 32, sym};
  if (sym >= 0x1000061 && sym <= 0x100007A) return {sym, sym - 32};
  return {sym, sym};
}

int32_t keysymRune(uint32_t sym) {
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) {
    return static_cast<int32_t>(sym);
  }
  // Unicode key symbols are the code point plus 0x1000000, so 0x10003B1 gives 0x3B1.
  if (sym >= 0x1000100 && sym <= 0x110FFFF) return static_cast<int32_t>(sym - 0x1000000);
  if (sym == 0x20AC) return 0x20AC;
  switch (sym) {
    case 0xFF80:
      return ' ';
    case 0xFFAA:
      return '*';
    case 0xFFAB:
      return '+';
    case 0xFFAC:
      return ',';
    case 0xFFAD:
      return '-';
    case 0xFFAE:
      return '.';
    case 0xFFAF:
      return '/';
    default:
      break;
  }
  // Keypad digits are consecutive: 0xFFB7 is 7 above 0xFFB0 and gives '7'.
  if (sym >= 0xFFB0 && sym <= 0xFFB9) return static_cast<int32_t>('0' + (sym - 0xFFB0));
  return 0;
}

// Keypad navigation symbols share the key of their main-block twins, so handlers cannot tell them
// apart by Key.
Key keysymKey(uint32_t sym) {
  switch (sym) {
    case 0x20:
      return KeySpace;
    case 0xFE20:
      return KeyBackTab;
    case 0xFF08:
      return KeyBackspace;
    case 0xFF09:
      return KeyTab;
    case 0xFF0D:
    case 0xFF8D:
      return KeyEnter;
    case 0xFF1B:
      return KeyEscape;
    case 0xFF50:
    case 0xFF95:
      return KeyHome;
    case 0xFF51:
    case 0xFF96:
      return KeyLeft;
    case 0xFF52:
    case 0xFF97:
      return KeyUp;
    case 0xFF53:
    case 0xFF98:
      return KeyRight;
    case 0xFF54:
    case 0xFF99:
      return KeyDown;
    case 0xFF55:
    case 0xFF9A:
      return KeyPageUp;
    case 0xFF56:
    case 0xFF9B:
      return KeyPageDown;
    case 0xFF57:
    case 0xFF9C:
      return KeyEnd;
    case 0xFF63:
    case 0xFF9E:
      return KeyInsert;
    case 0xFFFF:
    case 0xFF9F:
      return KeyDelete;
    default:
      break;
  }
  // Relies on KeyF1 to KeyF12 being consecutive in the enum: 0xFFC9 is 11 above 0xFFBE and gives
  // 17 + 11 = 28, KeyF12.
  if (sym >= 0xFFBE && sym <= 0xFFC9) return static_cast<Key>(KeyF1 + (sym - 0xFFBE));
  return KeyNone;
}

// Alt and Meta are read from the fixed bits Mod1 and Mod4, not from the server's modifier map as
// Num Lock is. State 0x5 gives ModShift | ModControl.
Modifiers x11Modifiers(uint32_t state) {
  Modifiers mods = 0;
  if ((state & x11ShiftMask) != 0) mods |= ModShift;
  if ((state & x11ControlMask) != 0) mods |= ModControl;
  if ((state & x11Mod1Mask) != 0) mods |= ModAlt;
  if ((state & x11Mod4Mask) != 0) mods |= ModMeta;
  if ((state & x11LockMask) != 0) mods |= ModCapsLock;
  return mods;
}

// The bit is 1 << Button, so bit 0 stays clear: state 0x500 (buttons 1 and 3) gives 2 | 8 = 10.
ButtonMask x11Buttons(uint32_t state) {
  ButtonMask buttons = 0;
  if ((state & x11Button1Mask) != 0) buttons |= 1u << ButtonLeft;
  if ((state & x11Button2Mask) != 0) buttons |= 1u << ButtonMiddle;
  if ((state & x11Button3Mask) != 0) buttons |= 1u << ButtonRight;
  return buttons;
}

Result<x11Keymap> loadKeymap(xcb_connection_t* conn) {
  const xcb_setup_t* setup = xcb_get_setup(conn);
  x11Keymap keymap;
  // Both ends of the key code range are included, so 8 to 255 makes 248 codes.
  const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  // Both requests go out before either reply is awaited, so loading costs one round trip rather
  // than two.
  auto mappingCookie = xcb_get_keyboard_mapping(conn, setup->min_keycode, count);
  auto modifierCookie = xcb_get_modifier_mapping(conn);

  xcb_generic_error_t* rawError = nullptr;
  XcbPtr<xcb_get_keyboard_mapping_reply_t> mapping(
      xcb_get_keyboard_mapping_reply(conn, mappingCookie, &rawError));
  XcbPtr<xcb_generic_error_t> mappingError(rawError);
  rawError = nullptr;
  XcbPtr<xcb_get_modifier_mapping_reply_t> modifiers(
      xcb_get_modifier_mapping_reply(conn, modifierCookie, &rawError));
  XcbPtr<xcb_generic_error_t> modifierError(rawError);
  // Checked only after both replies are collected, so a failure of the first does not leave the
  // second waiting in the connection's queue.
  if (!mapping) return {{}, x11RequestError("GetKeyboardMapping", mappingError.get())};
  if (!modifiers) return {{}, x11RequestError("GetModifierMapping", modifierError.get())};

  keymap.minKeycode = setup->min_keycode;
  keymap.perCode = mapping->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int symCount = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
  keymap.syms.assign(syms, syms + (symCount > 0 ? symCount : 0));

  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
  const int codeCount = xcb_get_modifier_mapping_keycodes_length(modifiers.get());
  // Comes last because readModifiers looks symbols up in the table filled above.
  keymap.readModifiers(std::vector<uint8_t>(codes, codes + (codeCount > 0 ? codeCount : 0)),
                       modifiers->keycodes_per_modifier);
  return {std::move(keymap), {}};
}

}  // namespace corvan::native
