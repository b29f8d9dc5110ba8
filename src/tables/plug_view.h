// The host-side plug view (IPlugView and IPlugViewContentScaleSupport on one count) and the
// run-loop timer record (ITimerHandler). Neither keeps editor state: the view forwards every
// editor call with its view id, the timer forwards its ticks with its timer id.
#pragma once

#include <atomic>
#include <cstdint>

#include "vst3/edit_controller.h"
#include "vst3/plug_view.h"

namespace corvan::tables {

struct PlugView;

// The IPlugViewContentScaleSupport interface of a view; everything goes through `view`.
struct ViewScale {
  const vst3::IPlugViewContentScaleSupportVtbl* iface;
  PlugView* view;
};

struct PlugView {
  const vst3::IPlugViewVtbl* iface;  // a pointer to the record is its IPlugView pointer
  ViewScale scale;
  std::atomic<uint32_t> references;  // shared by both interfaces
  uintptr_t viewID;                  // never 0 in a live view
  vst3::FUnknown* owner;             // the creating IEditController; one reference held
  vst3::IPlugFrame* frame;           // set by setFrame; one reference held while set. [UI thread]
  uint8_t scalable;                  // set at creation when the editor follows content scale
};
static_assert(offsetof(PlugView, iface) == 0);

// A run-loop registration that forwards to a timer id: a timer (ITimerHandler) or, with
// `descriptor` set, a file-descriptor watch (IEventHandler). Both interfaces have the same
// layout, one method after FUnknown's, and both forward as a tick.
struct PlugViewTimer {
  const void* iface;     // a pointer to the record is its ITimerHandler or IEventHandler pointer
  vst3::IRunLoop* loop;  // the run loop it is registered with; one reference
  std::atomic<uint32_t> references;
  uintptr_t id;     // the timer id its ticks carry; 0 once stopped. [UI thread]
  bool descriptor;  // registered with registerEventHandler rather than registerTimer
};
static_assert(offsetof(PlugViewTimer, iface) == 0);

}  // namespace corvan::tables
