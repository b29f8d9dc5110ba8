// IPlugView, its content-scale interface, the host's frame and run loop, and timers.
#pragma once

#include "vst3/base.h"

namespace corvan::vst3 {

inline constexpr Uid kIPlugViewIid = Uid::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr Uid kIPlugViewContentScaleSupportIid =
    Uid::FromWords(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
inline constexpr Uid kIPlugFrameIid =
    Uid::FromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr Uid kIRunLoopIid = Uid::FromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
inline constexpr Uid kIEventHandlerIid =
    Uid::FromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
inline constexpr Uid kITimerHandlerIid =
    Uid::FromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr const char* kEditorViewType = "editor";

// Key modifier bits of the key callbacks.
inline constexpr int16 kShiftKey = 1;
inline constexpr int16 kAlternateKey = 2;
inline constexpr int16 kCommandKey = 4;
inline constexpr int16 kControlKey = 8;

struct ViewRect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
};
static_assert(sizeof(ViewRect) == 16);

struct IPlugFrame;

// IPlugView. [UI thread] for every slot. Coordinates are physical pixels on Linux.
struct IPlugViewVtbl {
  FUnknownVtbl unknown;
  tresult (*isPlatformTypeSupported)(void* self, FIDString type);
  // `parent` is an X11 window id carried in the pointer.
  tresult (*attached)(void* self, void* parent, FIDString type);
  tresult (*removed)(void* self);
  tresult (*onWheel)(void* self, float distance);
  tresult (*onKeyDown)(void* self, char16 key, int16 keyCode, int16 modifiers);
  tresult (*onKeyUp)(void* self, char16 key, int16 keyCode, int16 modifiers);
  tresult (*getSize)(void* self, ViewRect* size);
  tresult (*onSize)(void* self, ViewRect* newSize);
  tresult (*onFocus)(void* self, TBool state);
  // The view keeps one reference to the frame while it holds it.
  tresult (*setFrame)(void* self, IPlugFrame* frame);
  tresult (*canResize)(void* self);
  tresult (*checkSizeConstraint)(void* self, ViewRect* rect);
};
static_assert(sizeof(IPlugViewVtbl) == 15 * sizeof(void*));
static_assert(offsetof(IPlugViewVtbl, setFrame) == 12 * sizeof(void*));

struct IPlugView {
  const IPlugViewVtbl* vtbl;
};

// [UI thread]
struct IPlugViewContentScaleSupportVtbl {
  FUnknownVtbl unknown;
  tresult (*setContentScaleFactor)(void* self, float factor);
};
static_assert(sizeof(IPlugViewContentScaleSupportVtbl) == 4 * sizeof(void*));

struct IPlugViewContentScaleSupport {
  const IPlugViewContentScaleSupportVtbl* vtbl;
};

// The host's frame around a view. [UI thread]
struct IPlugFrameVtbl {
  FUnknownVtbl unknown;
  tresult (*resizeView)(void* self, IPlugView* view, ViewRect* newSize);
};
static_assert(sizeof(IPlugFrameVtbl) == 4 * sizeof(void*));

struct IPlugFrame {
  const IPlugFrameVtbl* vtbl;
};

// The plug-in's timer callback, called on the run loop's [UI thread].
struct ITimerHandlerVtbl {
  FUnknownVtbl unknown;
  void (*onTimer)(void* self);
};
static_assert(sizeof(ITimerHandlerVtbl) == 4 * sizeof(void*));

struct ITimerHandler {
  const ITimerHandlerVtbl* vtbl;
};

struct IEventHandlerVtbl {
  FUnknownVtbl unknown;
  void (*onFDIsSet)(void* self, int fd);
};
static_assert(sizeof(IEventHandlerVtbl) == 4 * sizeof(void*));

struct IEventHandler {
  const IEventHandlerVtbl* vtbl;
};

// The host's run loop, reached through the frame's queryInterface. [UI thread]
struct IRunLoopVtbl {
  FUnknownVtbl unknown;
  tresult (*registerEventHandler)(void* self, IEventHandler* handler, int fd);
  tresult (*unregisterEventHandler)(void* self, IEventHandler* handler);
  tresult (*registerTimer)(void* self, ITimerHandler* handler, TimerInterval milliseconds);
  tresult (*unregisterTimer)(void* self, ITimerHandler* handler);
};
static_assert(sizeof(IRunLoopVtbl) == 7 * sizeof(void*));

struct IRunLoop {
  const IRunLoopVtbl* vtbl;
};

}  // namespace corvan::vst3
