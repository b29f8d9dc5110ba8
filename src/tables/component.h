// The host-side component object: one record per instance answering IComponent,
// IAudioProcessor and IEditController (and IUnitInfo and IMidiMapping when the instance has
// them) on one reference count. It holds no plug-in state, only the component id it forwards.
#pragma once

#include <atomic>
#include <cstdint>

#include "vst3/audio_processor.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/unit_info.h"

namespace corvan::tables {

struct Component;

// A further interface of the record: its table and the way back to the record.
struct AudioProcessorInterface {
  const vst3::IAudioProcessorVtbl* audioProcessorVtbl;
  Component* component;
};
struct EditControllerInterface {
  const vst3::IEditControllerVtbl* editControllerVtbl;
  Component* component;
};
struct MIDIMappingInterface {
  const vst3::IMidiMappingVtbl* midiMappingVtbl;
  Component* component;
};
// The IUnitInfo interface; its reference counting goes through `owner`.
struct ProgramInfoInterface {
  const vst3::IUnitInfoVtbl* programsVtbl;
  vst3::IComponent* owner;
  uintptr_t componentID;
};

struct Component {
  const vst3::IComponentVtbl* lpVtbl;  // a pointer to the record is its IComponent pointer
  AudioProcessorInterface audioProcessor;
  EditControllerInterface editController;
  MIDIMappingInterface midiMapping;
  ProgramInfoInterface programs;
  std::atomic<int32_t> refCount;  // the one count of every interface above
  uintptr_t componentID;          // fixed at construction
};
static_assert(offsetof(Component, lpVtbl) == 0);

}  // namespace corvan::tables
