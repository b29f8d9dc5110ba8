// The platform-neutral input event that a native window hands to its handler.
#pragma once

#include <cstdint>
#include <string>

namespace corvan::native {

enum EventKind : uint8_t {
  EventNone = 0,
  EventExpose = 1,
  EventPointerDown = 2,
  EventPointerUp = 3,
  EventPointerMove = 4,
  EventPointerEnter = 5,
  EventPointerLeave = 6,
  EventWheel = 7,
  EventKeyDown = 8,
  EventKeyUp = 9,
  EventFocusIn = 10,
  EventFocusOut = 11,
  EventCaptureLost = 12,
  EventDestroyed = 13,
  EventClipboard = 14,
  EventBackingChanged = 15,
  EventKeyEquivalent = 16,
  // The host resized the window itself (an embedder does); Size() answers the new size.
  EventResized = 17,
};

enum Button : uint8_t {
  ButtonNone = 0,
  ButtonLeft = 1,
  ButtonMiddle = 2,
  ButtonRight = 3,
  ButtonX1 = 4,
  ButtonX2 = 5,
};

// Bit 1 << Button for every held button.
using ButtonMask = uint8_t;

using Modifiers = uint8_t;
enum Modifier : uint8_t {
  ModShift = 1,
  ModControl = 2,
  ModAlt = 4,
  ModMeta = 8,
  ModCapsLock = 16,
};

enum Key : uint8_t {
  KeyNone = 0,
  KeyLeft = 1,
  KeyRight = 2,
  KeyUp = 3,
  KeyDown = 4,
  KeyHome = 5,
  KeyEnd = 6,
  KeyPageUp = 7,
  KeyPageDown = 8,
  KeyTab = 9,
  KeyBackTab = 10,
  KeyEnter = 11,
  KeyEscape = 12,
  KeyBackspace = 13,
  KeyDelete = 14,
  KeyInsert = 15,
  KeySpace = 16,
  KeyF1 = 17,
  KeyF12 = 28,
};

// Passed by value to a window's handler; fields that do not belong to the kind stay zero.
struct Event {
  EventKind Kind = EventNone;
  double X = 0;  // pointer position in window pixels
  double Y = 0;
  native::Button Button = ButtonNone;  // of a pointer-down or pointer-up event
  ButtonMask Buttons = 0;              // buttons held when the event happened
  Modifiers Mods = 0;
  int64_t Clicks = 0;  // 1 for pointer-down, pointer-up and wheel events
  double WheelX = 0;   // wheel steps: +1 or -1
  double WheelY = 0;
  bool Precise = false;
  native::Key Key = KeyNone;
  int32_t Rune = 0;  // the character the key types, or 0
  bool Repeat = false;
  uint32_t RawButton = 0;  // the X button number
  uint32_t RawKey = 0;     // the key symbol
  uint32_t RawState = 0;   // the X modifier and button state
  std::string Text;        // clipboard text (EventClipboard)
  bool Ok = false;         // whether Text is valid (EventClipboard)
  uint32_t x11Keycode = 0;

  uint32_t X11Keycode() const { return x11Keycode; }
};

}  // namespace corvan::native
