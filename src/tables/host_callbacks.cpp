// Accessors through which the plug-in side uses host objects. Every one tolerates a null
// object, a null table and a null method, because hosts differ in what they fill in.
#include <cstring>

#include "tables/host_api.h"
#include "vst3/edit_controller.h"
#include "vst3/parameter_changes.h"

namespace vst3 = corvan::vst3;

using corvan::tables::tableOf;

// Calls into host objects that arrive as untyped pointers: the function table is looked up, the
// needed slot is checked, and only then is the call made, with the object itself as first
// argument. Nothing is remembered between calls. Edits, change notices and the dirty mark go to
// the component handler; incoming events and parameter queues are read by count, then by index;
// outgoing notes and parameter points are handed to the host's own lists. In VST3 an edit runs
// begin, perform, end for one id, an order left to the caller.
CORVAN_EXPORT vst3::tresult componentHandler_beginEdit(void* handler, uint32_t id) noexcept {
  const auto* table = tableOf<vst3::IComponentHandler>(handler);
  if (table == nullptr || table->beginEdit == nullptr) return vst3::kResultFalse;
  return table->beginEdit(handler, id);
}

// VST3 expects a normalized value here, 0 to 1; it is passed on as given, without clamping.
CORVAN_EXPORT vst3::tresult componentHandler_performEdit(void* handler, uint32_t id,
                                                         double value) noexcept {
  const auto* table = tableOf<vst3::IComponentHandler>(handler);
  if (table == nullptr || table->performEdit == nullptr) return vst3::kResultFalse;
  return table->performEdit(handler, id, value);
}

CORVAN_EXPORT vst3::tresult componentHandler_endEdit(void* handler, uint32_t id) noexcept {
  const auto* table = tableOf<vst3::IComponentHandler>(handler);
  if (table == nullptr || table->endEdit == nullptr) return vst3::kResultFalse;
  return table->endEdit(handler, id);
}

// The host's answer is dropped, so a caller cannot tell a refused restart from a missing handler.
CORVAN_EXPORT void componentHandler_latencyChanged(void* handler) noexcept {
  const auto* table = tableOf<vst3::IComponentHandler>(handler);
  if (table == nullptr || table->restartComponent == nullptr) return;
  table->restartComponent(handler, vst3::kLatencyChanged);
}

CORVAN_EXPORT void componentHandler_paramValuesChanged(void* handler) noexcept {
  const auto* table = tableOf<vst3::IComponentHandler>(handler);
  if (table == nullptr || table->restartComponent == nullptr) return;
  table->restartComponent(handler, vst3::kParamValuesChanged);
}

// The dirty mark belongs to a second interface, so the handler is asked for it on each call. A
// host without it yields kNotImplemented, not the kResultFalse of the edit calls.
CORVAN_EXPORT vst3::tresult componentHandler_setDirty(void* handler) noexcept {
  const auto* table = tableOf<vst3::IComponentHandler>(handler);
  if (table == nullptr || table->unknown.queryInterface == nullptr) return vst3::kNotImplemented;
  void* second = nullptr;
  vst3::tresult found = table->unknown.queryInterface(
      handler, reinterpret_cast<const char*>(vst3::kIComponentHandler2Iid.bytes), &second);
  if (found != vst3::kResultOk || second == nullptr) return vst3::kNotImplemented;
  const auto* secondTable = tableOf<vst3::IComponentHandler2>(second);
  vst3::tresult result = vst3::kNotImplemented;
  if (secondTable != nullptr && secondTable->setDirty != nullptr) {
    result = secondTable->setDirty(second, 1);
  }
  // A successful queryInterface hands over a reference, so it is given back even when the second
  // table has no setDirty; otherwise each call would leak one.
  funknown_release(second);
  return result;
}

CORVAN_EXPORT void funknown_addRef(void* object) noexcept {
  const auto* table = tableOf<vst3::FUnknown>(object);
  if (table != nullptr && table->addRef != nullptr) table->addRef(object);
}

CORVAN_EXPORT void funknown_release(void* object) noexcept {
  const auto* table = tableOf<vst3::FUnknown>(object);
  if (table != nullptr && table->release != nullptr) table->release(object);
}

CORVAN_EXPORT int32_t getEventCount(void* list) noexcept {
  return corvan::tables::eventCountOf(list);
}

// The index is passed on unchecked, so its range is the host's to judge. A kResultFalse can also
// mean a null event, table or slot.
CORVAN_EXPORT vst3::tresult getEvent(void* list, int32_t index, vst3::Event* event) noexcept {
  const auto* table = tableOf<vst3::IEventList>(list);
  if (event == nullptr || table == nullptr || table->getEvent == nullptr) {
    return vst3::kResultFalse;
  }
  return table->getEvent(list, index, event);
}

CORVAN_EXPORT uint16_t getEventType(const vst3::Event* event) noexcept { return event->type; }

// Points into the caller's event without copying, so the pointer lasts only as long as that event.
CORVAN_EXPORT vst3::NoteOnEvent* getNoteOnEvent(vst3::Event* event) noexcept {
  return &event->noteOn;
}

CORVAN_EXPORT vst3::NoteOffEvent* getNoteOffEvent(vst3::Event* event) noexcept {
  return &event->noteOff;
}

CORVAN_EXPORT int32_t getParameterChangeCount(void* changes) noexcept {
  return corvan::tables::queueCountOf(changes);
}

CORVAN_EXPORT void* getParameterData(void* changes, int32_t index) noexcept {
  return corvan::tables::queueAt(changes, index);
}

CORVAN_EXPORT uint32_t getParameterId(void* queue) noexcept {
  return corvan::tables::queueParameterId(queue);
}

CORVAN_EXPORT int32_t getPointCount(void* queue) noexcept {
  return corvan::tables::queuePointCount(queue);
}

CORVAN_EXPORT vst3::tresult getPoint(void* queue, int32_t index, int32_t* sampleOffset,
                                     double* value) noexcept {
  return corvan::tables::queuePoint(queue, index, sampleOffset, value);
}

CORVAN_EXPORT float** getChannelBuffers32(vst3::AudioBusBuffers* buffers) noexcept {
  if (buffers == nullptr) return nullptr;  // a host object like the others: null is tolerated
  return buffers->channelBuffers32;
}

CORVAN_EXPORT void addOutputNote(void* list, int32_t sampleOffset, uint8_t channel, uint8_t pitch,
                                 uint8_t velocity, int32_t on) noexcept {
  const auto* table = tableOf<vst3::IEventList>(list);
  if (table == nullptr || table->addEvent == nullptr) return;
  vst3::Event event;
  // Clears whatever the branches below leave unset, so the host receives no stack leftovers.
  std::memset(&event, 0, sizeof(event));
  event.busIndex = 0;
  event.sampleOffset = sampleOffset;
  event.ppqPosition = 0;
  event.flags = 0;
  // Scales a MIDI velocity to VST3's 0 to 1 range: 127 gives 1.0, 64 about 0.504. The float
  // divisor avoids an integer division, which would turn 64 into 0.
  float level = static_cast<float>(velocity) / 127.0f;
  // Only `on` picks the event type: a note-on with velocity 0 stays a note-on.
  if (on != 0) {
    event.type = vst3::Event::kNoteOnEvent;
    event.noteOn.channel = channel;
    event.noteOn.pitch = pitch;
    event.noteOn.tuning = 0;
    event.noteOn.velocity = level;
    event.noteOn.length = 0;
    // In VST3, -1 says the note has no id, so channel and pitch have to link a note-off to its
    // note-on.
    event.noteOn.noteId = -1;
  } else {
    event.type = vst3::Event::kNoteOffEvent;
    event.noteOff.channel = channel;
    event.noteOff.pitch = pitch;
    event.noteOff.velocity = level;
    event.noteOff.noteId = -1;
    event.noteOff.tuning = 0;
  }
  table->addEvent(list, &event);
}

// Works in two steps: the host supplies the queue for this parameter id, then the point is added
// to that queue. If either step is unavailable the change is dropped silently.
CORVAN_EXPORT void addOutputParameterChange(void* changes, uint32_t id, int32_t sampleOffset,
                                            double value) noexcept {
  const auto* table = tableOf<vst3::IParameterChanges>(changes);
  if (table == nullptr || table->addParameterData == nullptr) return;
  int32_t index = 0;
  // The table takes the id by pointer; the address of the local parameter is enough for the length
  // of the call. No reference to the returned queue is released here.
  vst3::IParamValueQueue* queue = table->addParameterData(changes, &id, &index);
  const auto* queueTable = tableOf<vst3::IParamValueQueue>(queue);
  if (queueTable == nullptr || queueTable->addPoint == nullptr) return;
  // `index` held the queue's index until now and is reused to receive the point's; neither value
  // is read.
  queueTable->addPoint(queue, sampleOffset, value, &index);
}

CORVAN_EXPORT vst3::tresult editor_invalid_argument() noexcept { return vst3::kInvalidArgument; }
