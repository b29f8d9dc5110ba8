// Key symbol lookup on a small keyboard map, and the symbol-to-character and symbol-to-key
// translations.
#include "native/keymap.h"

#include <gtest/gtest.h>

namespace corvan::native {
namespace {

// Checks keyboard translation against a seven-key map built in memory, so no X server is involved.
// testKeymap fills the symbol table, runs readModifiers over a hand-written modifier map and
// returns the keymap; the lookup tests then feed key codes and state bits into it. The other tests
// call the symbol and state translations directly, without a keymap. The key codes run on from 10
// without gaps because a code's row in the symbol table is its distance from minKeycode.
constexpr uint32_t codeA = 10;
constexpr uint32_t codeKeypad7 = 11;
constexpr uint32_t codeE = 12;       // e, E, and the mode-switch group: EuroSign
constexpr uint32_t codeAgrave = 13;  // only the lower-case symbol is listed
constexpr uint32_t codeCapsLock = 14;
constexpr uint32_t codeNumLock = 15;
constexpr uint32_t codeModeSwitch = 16;
constexpr uint32_t numLockBit = 0x10;     // Mod2
constexpr uint32_t modeSwitchBit = 0x20;  // Mod3

// The caller picks the symbol on codeCapsLock: 0xFFE5 makes the Lock bit act as Caps Lock, 0xFFE6
// as Shift Lock. All else is equal, so a differing lookup comes from that symbol alone.
x11Keymap testKeymap(uint32_t lockSym) {
  x11Keymap keymap;
  keymap.minKeycode = codeA;
  keymap.perCode = 4;
  // Each row holds plain, shifted and then the mode-switch symbols, with 0 for an empty slot.
  // codeE is row 12 - 10 = 2, and its third entry 0x20AC is the mode-switch result. Rows must stay
  // in step with the code constants.
  keymap.syms = {
      0x61,    0x41,   0,      0,  // a A
      0xFF95,  0xFFB7, 0,      0,  // KP_Home KP_7
      0x65,    0x45,   0x20AC, 0,  // e E EuroSign
      0xE0,    0,      0,      0,  // agrave
      lockSym, 0,      0,      0,  // Caps_Lock or Shift_Lock
      0xFF7F,  0,      0,      0,  // Num_Lock
      0xFF7E,  0,      0,      0,  // Mode_switch
  };
  // Rows Shift, Lock, Control, Mod1..Mod5, two codes each; Shift and Control rows name
  // lock keys that must be ignored there.
  const std::vector<uint8_t> modifiers = {
      codeNumLock,
      0,
      codeCapsLock,
      0,
      codeModeSwitch,
      0,
      0,
      0,
      codeNumLock,
      0,
      codeModeSwitch,
      0,
      0,
      0,
      0,
      0,
  };
  // With two codes per modifier, Num_Lock at entry 8 is in row 4, giving bit 1 << 4 = 0x10, and
  // Mode_switch at entry 10 is in row 5, giving 0x20. The symbols must be filled in first, since
  // the map holds bare codes and only their symbols tell which lock they are.
  keymap.readModifiers(modifiers, 2);
  return keymap;
}

TEST(Keymap, ModifierMapNamesTheLockNumLockAndModeSwitchBits) {
  const x11Keymap caps = testKeymap(0xFFE5);
  EXPECT_TRUE(caps.lockIsCaps);
  EXPECT_FALSE(caps.lockIsShift);
  // Exact equality also proves that the Num_Lock code in the Shift row added no 0x1 bit.
  EXPECT_EQ(caps.numLock, numLockBit);
  EXPECT_EQ(caps.modeSwitch, modeSwitchBit);
  const x11Keymap shiftLock = testKeymap(0xFFE6);
  EXPECT_FALSE(shiftLock.lockIsCaps);
  EXPECT_TRUE(shiftLock.lockIsShift);
}

TEST(Keymap, LookupFollowsShiftLocksNumLockAndModeSwitch) {
  const x11Keymap caps = testKeymap(0xFFE5);
  const x11Keymap shiftLock = testKeymap(0xFFE6);
  struct Case {
    const char* name;
    const x11Keymap& keymap;
    uint32_t code, state, sym;
  };
  // Shift reverses Num Lock on the keypad, so state 0x11 gives the unshifted 0xFF95 again. Codes 3
  // and 200 lie outside the mapped range 10 to 16 and give symbol 0.
  const Case cases[] = {
      {"plain", caps, codeA, 0, 0x61},
      {"shift", caps, codeA, x11ShiftMask, 0x41},
      {"caps lock", caps, codeA, x11LockMask, 0x41},
      {"caps lock and shift: upper of the shifted symbol", caps, codeA, x11ShiftMask | x11LockMask,
       0x41},
      {"control keeps the symbol", caps, codeA, x11ControlMask, 0x61},
      {"single symbol gets its case pair", caps, codeAgrave, x11ShiftMask, 0xC0},
      {"single symbol unshifted", caps, codeAgrave, 0, 0xE0},
      {"num lock off: keypad lower", caps, codeKeypad7, 0, 0xFF95},
      {"num lock: keypad digit", caps, codeKeypad7, numLockBit, 0xFFB7},
      {"num lock and shift: keypad lower", caps, codeKeypad7, numLockBit | x11ShiftMask, 0xFF95},
      {"num lock and caps lock: digit", caps, codeKeypad7, numLockBit | x11LockMask, 0xFFB7},
      {"num lock and shift lock: lower", shiftLock, codeKeypad7, numLockBit | x11LockMask, 0xFF95},
      {"shift lock acts as shift", shiftLock, codeA, x11LockMask, 0x41},
      {"shift lock and shift", shiftLock, codeA, x11LockMask | x11ShiftMask, 0x41},
      {"mode switch group", caps, codeE, modeSwitchBit, 0x20AC},
      {"mode switch without a group falls back", caps, codeA, modeSwitchBit, 0x61},
      {"code below the map", caps, 3, 0, 0},
      {"code above the map", caps, 200, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(lookup(c.keymap, c.code, c.state), c.sym) << c.name;
}

TEST(Keymap, ConvertCaseCoversLatin1AndUnicodeLetters) {
  struct Case {
    uint32_t sym, lower, upper;
  };
  // 0xD7 and 0xF7 are the multiplication and division signs inside the Latin-1 letter ranges, so
  // they must map to themselves. So must 0xFF, whose capital is not in Latin-1. Symbols from
  // 0x1000000 up carry a Unicode code point in the low bits.
  for (const Case& c :
       {Case{0x41, 0x61, 0x41}, Case{0x7A, 0x7A, 0x5A}, Case{0xC0, 0xE0, 0xC0},
        Case{0xD7, 0xD7, 0xD7}, Case{0xDE, 0xFE, 0xDE}, Case{0xF7, 0xF7, 0xF7},
        Case{0xFE, 0xFE, 0xDE}, Case{0xFF, 0xFF, 0xFF}, Case{0x1000041, 0x1000061, 0x1000041},
        Case{0x100007A, 0x100007A, 0x100005A}, Case{0x31, 0x31, 0x31}}) {
    EXPECT_EQ(convertCase(c.sym), std::make_pair(c.lower, c.upper)) << std::hex << c.sym;
  }
}

TEST(Keymap, KeysymRuneGivesTypedCharacters) {
  struct Case {
    uint32_t sym;
    int32_t rune;
  };
  // The pairs 0x7E, 0x7F and 0x9F, 0xA0 sit on either side of the control characters. 0x110FFFF
  // less 0x1000000 is 0x10FFFF, the last code point, while 0x10000FF falls below the accepted
  // start of 0x1000100 and gives 0.
  for (const Case& c :
       {Case{0x20, ' '}, Case{0x7E, '~'}, Case{0x7F, 0}, Case{0xE9, 0xE9}, Case{0xA0, 0xA0},
        Case{0x9F, 0}, Case{0x20AC, 0x20AC}, Case{0x1000100, 0x100}, Case{0x110FFFF, 0x10FFFF},
        Case{0x10000FF, 0}, Case{0xFF80, ' '}, Case{0xFFAA, '*'}, Case{0xFFAF, '/'},
        Case{0xFFB0, '0'}, Case{0xFFB9, '9'}, Case{0xFF0D, 0}, Case{0xFF95, 0}}) {
    EXPECT_EQ(keysymRune(c.sym), c.rune) << std::hex << c.sym;
  }
}

TEST(Keymap, KeysymKeyNamesEditingAndFunctionKeys) {
  struct Case {
    uint32_t sym;
    Key key;
  };
  // Main and keypad variants share one key. F1 to F12 run from 0xFFBE to 0xFFBE + 11 = 0xFFC9, so
  // 0xFFCA is the first symbol past them. The keypad digit 0xFFB7 types a character and is no
  // named key.
  for (const Case& c :
       {Case{0x20, KeySpace},    Case{0xFE20, KeyBackTab},  Case{0xFF08, KeyBackspace},
        Case{0xFF09, KeyTab},    Case{0xFF0D, KeyEnter},    Case{0xFF8D, KeyEnter},
        Case{0xFF1B, KeyEscape}, Case{0xFF50, KeyHome},     Case{0xFF95, KeyHome},
        Case{0xFF51, KeyLeft},   Case{0xFF96, KeyLeft},     Case{0xFF52, KeyUp},
        Case{0xFF97, KeyUp},     Case{0xFF53, KeyRight},    Case{0xFF98, KeyRight},
        Case{0xFF54, KeyDown},   Case{0xFF99, KeyDown},     Case{0xFF55, KeyPageUp},
        Case{0xFF9A, KeyPageUp}, Case{0xFF56, KeyPageDown}, Case{0xFF9B, KeyPageDown},
        Case{0xFF57, KeyEnd},    Case{0xFF9C, KeyEnd},      Case{0xFF63, KeyInsert},
        Case{0xFF9E, KeyInsert}, Case{0xFFFF, KeyDelete},   Case{0xFF9F, KeyDelete},
        Case{0xFFBE, KeyF1},     Case{0xFFC9, KeyF12},      Case{0xFFCA, KeyNone},
        Case{0x61, KeyNone},     Case{0xFFB7, KeyNone}}) {
    EXPECT_EQ(keysymKey(c.sym), c.key) << std::hex << c.sym;
  }
}

TEST(Keymap, StateBitsBecomeModifiersAndHeldButtons) {
  EXPECT_EQ(x11Modifiers(0x1 | 0x2 | 0x4 | 0x8 | 0x40),
            ModShift | ModCapsLock | ModControl | ModAlt | ModMeta);
  EXPECT_EQ(x11Modifiers(0x10 | 0x20 | 0x80), 0);  // Mod2, Mod3, Mod5 carry no modifier
  // Button n is 0x80 << n in the X state and 1 << n in the result, so button 3 goes from 0x400 to
  // 0x08. Buttons 4 and 5, which X uses for the wheel, are dropped.
  EXPECT_EQ(x11Buttons(0x100 | 0x400), 0x02 | 0x08);
  EXPECT_EQ(x11Buttons(0x200 | 0x800 | 0x1000), 0x04);
}

}  // namespace
}  // namespace corvan::native
