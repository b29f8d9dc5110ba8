// What the bridge may ask of the tables: building host-side objects and using host objects it
// was handed, through accessors that tolerate null objects, tables and methods. This header
// and bridge/handlers.h are the only seam between the two.
#pragma once

#include <cstdint>

#include "vst3/audio_processor.h"
#include "vst3/base.h"
#include "vst3/events.h"
#include "vst3/export.h"
#include "vst3/parameter_changes.h"
#include "vst3/plug_view.h"

// [audio thread] The event and parameter-change accessors, inline: the process call reads them
// for every automation point, where an out-of-line call costs as much as the host's own method.
// The exported accessors below are these, for callers outside the library.
namespace corvan::tables {

template <typename Interface>
inline auto tableOf(void* object) noexcept -> decltype(Interface::vtbl) {
  return object == nullptr ? nullptr : static_cast<Interface*>(object)->vtbl;
}

inline int32_t eventCountOf(void* list) noexcept {
  const auto* table = tableOf<vst3::IEventList>(list);
  return table == nullptr || table->getEventCount == nullptr ? 0 : table->getEventCount(list);
}

inline int32_t queueCountOf(void* changes) noexcept {
  const auto* table = tableOf<vst3::IParameterChanges>(changes);
  return table == nullptr || table->getParameterCount == nullptr
             ? 0
             : table->getParameterCount(changes);
}

inline void* queueAt(void* changes, int32_t index) noexcept {
  const auto* table = tableOf<vst3::IParameterChanges>(changes);
  return table == nullptr || table->getParameterData == nullptr
             ? nullptr
             : table->getParameterData(changes, index);
}

inline uint32_t queueParameterId(void* queue) noexcept {
  const auto* table = tableOf<vst3::IParamValueQueue>(queue);
  return table == nullptr || table->getParameterId == nullptr ? 0 : table->getParameterId(queue);
}

inline int32_t queuePointCount(void* queue) noexcept {
  const auto* table = tableOf<vst3::IParamValueQueue>(queue);
  return table == nullptr || table->getPointCount == nullptr ? 0 : table->getPointCount(queue);
}

// The queue's getPoint method, or null for a null queue, table or method. A reader of many
// points takes it once: the host's tables do not change while it holds the queue.
inline auto pointMethodOf(void* queue) noexcept -> decltype(vst3::IParamValueQueueVtbl::getPoint) {
  const auto* table = tableOf<vst3::IParamValueQueue>(queue);
  return table == nullptr ? nullptr : table->getPoint;
}

// Copies the value only when the queue answers kResultOk; returns the queue's result.
inline vst3::tresult queuePoint(void* queue, int32_t index, int32_t* sampleOffset,
                                double* value) noexcept {
  const auto getPoint = pointMethodOf(queue);
  if (sampleOffset == nullptr || value == nullptr || getPoint == nullptr) return vst3::kResultFalse;
  double local = 0;
  const vst3::tresult result = getPoint(queue, index, sampleOffset, &local);
  if (result == vst3::kResultOk) *value = local;
  return result;
}

}  // namespace corvan::tables

// clang-format off
// The component object for an instance id: its IComponent interface holding one reference
// (the caller's), or null when allocation fails. [any thread]
CORVAN_EXPORT void* createComponent(uintptr_t componentID) noexcept;

// The host's component handler, on whichever thread makes the edit. Null handler, table or
// method: kResultFalse (latencyChanged does nothing).
CORVAN_EXPORT corvan::vst3::tresult componentHandler_beginEdit(void* handler, uint32_t id) noexcept;
CORVAN_EXPORT corvan::vst3::tresult componentHandler_performEdit(void* handler, uint32_t id, double value) noexcept;
CORVAN_EXPORT corvan::vst3::tresult componentHandler_endEdit(void* handler, uint32_t id) noexcept;
CORVAN_EXPORT void componentHandler_latencyChanged(void* handler) noexcept;
// restartComponent(kParamValuesChanged). [main thread] never from inside a host call that
// changed the values: hosts may hold a lock there that restartComponent takes as well.
CORVAN_EXPORT void componentHandler_paramValuesChanged(void* handler) noexcept;
// setDirty(true) through IComponentHandler2; kNotImplemented when the host has none.
CORVAN_EXPORT corvan::vst3::tresult componentHandler_setDirty(void* handler) noexcept;

// Any FUnknown; nothing for a null object, table or method.
CORVAN_EXPORT void funknown_addRef(void* object) noexcept;
CORVAN_EXPORT void funknown_release(void* object) noexcept;

// [audio thread] during process. None of them allocates.
CORVAN_EXPORT int32_t getEventCount(void* list) noexcept;
CORVAN_EXPORT corvan::vst3::tresult getEvent(void* list, int32_t index, corvan::vst3::Event* event) noexcept;
CORVAN_EXPORT uint16_t getEventType(const corvan::vst3::Event* event) noexcept;
CORVAN_EXPORT corvan::vst3::NoteOnEvent* getNoteOnEvent(corvan::vst3::Event* event) noexcept;
CORVAN_EXPORT corvan::vst3::NoteOffEvent* getNoteOffEvent(corvan::vst3::Event* event) noexcept;
CORVAN_EXPORT int32_t getParameterChangeCount(void* changes) noexcept;
CORVAN_EXPORT void* getParameterData(void* changes, int32_t index) noexcept;
CORVAN_EXPORT uint32_t getParameterId(void* queue) noexcept;
CORVAN_EXPORT int32_t getPointCount(void* queue) noexcept;
// Copies the value only when the queue answers kResultOk; returns the queue's result.
CORVAN_EXPORT corvan::vst3::tresult getPoint(void* queue, int32_t index, int32_t* sampleOffset, double* value) noexcept;
CORVAN_EXPORT float** getChannelBuffers32(corvan::vst3::AudioBusBuffers* buffers) noexcept;
// Appends a note-on (on != 0) or note-off with velocity/127; the host's result is dropped.
CORVAN_EXPORT void addOutputNote(void* list, int32_t sampleOffset, uint8_t channel, uint8_t pitch, uint8_t velocity, int32_t on) noexcept;

// One point (the id's queue, added or found by the host) in the host's output parameter changes.
CORVAN_EXPORT void addOutputParameterChange(void* changes, uint32_t id, int32_t sampleOffset, double value) noexcept;

// kInvalidArgument, for the editor bridge.
CORVAN_EXPORT corvan::vst3::tresult editor_invalid_argument() noexcept;

// Plug view and run-loop timers, for the editor view bridge. [UI thread]
// The new view's IPlugView interface (one reference, the host's) for the controller `owner`
// of instance `componentID`; null when the instance offers no editor or allocation fails.
CORVAN_EXPORT corvan::vst3::IPlugView* createPlugView(corvan::vst3::FUnknown* owner, uintptr_t componentID) noexcept;
// IPlugFrame::resizeView for the view (its native handle); kResultFalse when no frame is set.
// The frame and the view are kept alive across the host call.
CORVAN_EXPORT corvan::vst3::tresult requestPlugViewResize(void* view, corvan::vst3::ViewRect* size) noexcept;
// A timer registered with the frame's run loop that ticks `timerID` every `milliseconds`; null
// without a frame, a run loop or the loop's consent. The caller owns it until stopPlugViewTimer.
CORVAN_EXPORT void* startPlugViewTimer(void* view, uintptr_t timerID, uint64_t milliseconds) noexcept;
CORVAN_EXPORT void stopPlugViewTimer(void* timer) noexcept;
// A watch of file descriptor `fd` registered with the frame's run loop (IEventHandler) that
// ticks `timerID` whenever the loop finds it readable; null without a frame, a run loop or the
// loop's consent. Stopped with stopPlugViewTimer, like a timer.
CORVAN_EXPORT void* startPlugViewEventHandler(void* view, uintptr_t timerID, int fd) noexcept;
// The same timer on the IRunLoop that `host` (any host object, such as a component handler)
// answers; null when it offers none or refuses the timer. Stopped with stopPlugViewTimer.
CORVAN_EXPORT void* startRunLoopTimer(void* host, uintptr_t timerID, uint64_t milliseconds) noexcept;
// clang-format on
