// A small VST3 module for the host tool's tests, built on our own declarations: one stereo
// class whose output is input × Gain + Offset step × 0.001, with every parameter change taken
// at its exact sample position, a two-program selector, and a tail of 100 samples. Its output
// tells a test exactly what the tool sent.
#include <atomic>
#include <cstddef>
#include <cstring>

#include "vst3/audio_processor.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/parameter_changes.h"

namespace vst3 = corvan::vst3;

namespace {

// A factory creates instances of one class, whose component, processor and controller interfaces
// are three table pointers inside a single Fixture. Each slot that needs the instance works its
// address back from the interface pointer it was called through, so the three share one reference
// count and one set of values. A host takes the factory from GetPluginFactory, creates an
// instance, turns processing on and then calls process. Values set by the controller and points
// queued for a block both pass through setValue, so both shape the output in the same way.
constexpr vst3::Uid kClassId = vst3::Uid::FromWords(0x746F6F6C, 0x66697874, 0x75726531, 0x00000001);
constexpr int32_t kParameterCount = 3;
// The IDs are also indices into Fixture::values and the title list, so they must stay consecutive
// from 0.
constexpr vst3::ParamID kGain = 0, kOffset = 1, kProgram = 2;
// One less than the number of values: 3 steps give the plain values 0 to 3, so kOffsetNames needs
// four entries.
constexpr int32_t kOffsetSteps = 3;
const char16_t* const kOffsetNames[] = {u"none", u"plain \"One\"", u"plain \"Two\"",
                                        u"\"One\" & \"Two\" mix"};
const char16_t* const kProgramNames[] = {u"Loud", u"Quiet"};
// Indexed by the plain program number, like kProgramNames: program 1, Quiet, sets the gain to 0.5.
constexpr double kProgramGain[] = {1.0, 0.5};
constexpr uint32_t kTailSamples = 100;

// The address of each table pointer is what a host holds as that interface. The component pointer
// must stay first, since fromComponent casts without an offset, and the order of all fields must
// match the braces in the factory's create slot.
struct Fixture {
  const vst3::IComponentVtbl* component;
  const vst3::IAudioProcessorVtbl* processor;
  const vst3::IEditControllerVtbl* controller;
  std::atomic<uint32_t> references;
  double values[kParameterCount];  // normalized
  bool processing;
};

Fixture* fromComponent(void* self) { return static_cast<Fixture*>(self); }
// A host's processor pointer is the address of the processor member, so subtracting that member's
// offset gives the start of the Fixture.
Fixture* fromProcessor(void* self) {
  return reinterpret_cast<Fixture*>(static_cast<char*>(self) - offsetof(Fixture, processor));
}
Fixture* fromController(void* self) {
  return reinterpret_cast<Fixture*>(static_cast<char*>(self) - offsetof(Fixture, controller));
}

// Copies at most 127 units and then ends the text, so the target needs room for up to 128.
void copy(vst3::TChar* target, const char16_t* text) {
  size_t length = 0;
  while (text[length] != 0 && length < 127) ++length;
  std::memcpy(target, text, length * sizeof(char16_t));
  target[length] = 0;
}

// The three interfaces share this lookup, so asking any of them for FUnknown gives the same
// component address. Success adds a reference that the caller must release; an unknown ID leaves
// null in the answer and the count as it was.
vst3::tresult query(Fixture* fixture, const char* iid, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  *object = nullptr;
  if (vst3::kFUnknownIid.Matches(iid) || vst3::kIComponentIid.Matches(iid) ||
      vst3::kIPluginBaseIid.Matches(iid)) {
    *object = &fixture->component;
  } else if (vst3::kIAudioProcessorIid.Matches(iid)) {
    *object = &fixture->processor;
  } else if (vst3::kIEditControllerIid.Matches(iid)) {
    *object = &fixture->controller;
  } else {
    return vst3::kNoInterface;
  }
  fixture->references.fetch_add(1);
  return vst3::kResultOk;
}

// fetch_sub returns the count before the subtraction, hence the extra minus one. The result is
// kept in a local because the fixture may be gone by the return.
uint32_t release(Fixture* fixture) {
  uint32_t count = fixture->references.fetch_sub(1) - 1;
  if (count == 0) delete fixture;
  return count;
}

double plainOf(vst3::ParamID id, double normalized) {
  if (id == kGain) return normalized * 100.0;
  // Adding 0.5 before the cast rounds to the nearest step: 0.4 × 3 + 0.5 = 1.7 gives step 1, and
  // 0.5 × 3 + 0.5 = 2.0 gives step 2.
  if (id == kOffset) return static_cast<double>(static_cast<int>(normalized * kOffsetSteps + 0.5));
  if (id == kProgram) return normalized >= 0.5 ? 1.0 : 0.0;
  return normalized;
}

// The inverse of plainOf for whole steps: offset step 2 becomes 0.667, which plainOf rounds back
// to 2.
double normalizedOf(vst3::ParamID id, double plain) {
  if (id == kGain) return plain / 100.0;
  if (id == kOffset) return plain / kOffsetSteps;
  return plain;
}

// A program change sets the gain, from the controller and inside a block alike.
void setValue(Fixture* fixture, vst3::ParamID id, double value) {
  // The clamp to 0..1 keeps the steps worked out from stored values inside the name and gain
  // tables. The ID is used as an index unchecked.
  fixture->values[id] = value < 0 ? 0 : value > 1 ? 1 : value;
  if (id == kProgram) {
    // Writes the normalized gain directly, so Quiet stores 0.5, which reads as 50 %. A later Gain
    // change replaces it.
    fixture->values[kGain] = kProgramGain[static_cast<int>(plainOf(kProgram, fixture->values[id]))];
  }
}

// Works sample by sample: first it applies the points that are due, then it computes both channels
// from the values now stored. Values stay in the fixture, so the next block goes on from where
// this one ended.
vst3::tresult process(Fixture* fixture, vst3::ProcessData* data) {
  if (data == nullptr || !fixture->processing) return vst3::kResultFalse;
  if (data->numInputs < 1 || data->numOutputs < 1) return vst3::kResultFalse;
  vst3::IParameterChanges* changes = data->inputParameterChanges;
  int32_t queues = changes == nullptr ? 0 : changes->vtbl->getParameterCount(changes);
  // The index of the next unread point in each queue. It is kept across samples so that a point is
  // applied once; queues after the eighth are not read.
  int32_t next[8] = {};
  for (int32_t sample = 0; sample < data->numSamples; ++sample) {
    for (int32_t index = 0; index < queues && index < 8; ++index) {
      vst3::IParamValueQueue* queue = changes->vtbl->getParameterData(changes, index);
      int32_t offset = 0;
      double value = 0;
      // Takes the points at or before this sample, so one at offset 64 leaves sample 63 alone and
      // changes sample 64. getPoint must run before the offset test, because it fills in the
      // offset. The scan stops at the first later point, so it relies on points sorted by offset.
      while (next[index] < queue->vtbl->getPointCount(queue) &&
             queue->vtbl->getPoint(queue, next[index], &offset, &value) == vst3::kResultOk &&
             offset <= sample) {
        // Queues are applied in list order. If Program and Gain change at the same sample, the one
        // whose queue comes later decides the gain.
        setValue(fixture, queue->vtbl->getParameterId(queue), value);
        ++next[index];
      }
    }
    float gain = static_cast<float>(fixture->values[kGain]);
    // Offset is turned into its whole step first: a stored 0.667 is step 2 and adds 0.002 to the
    // sample.
    float offset = static_cast<float>(plainOf(kOffset, fixture->values[kOffset]) * 0.001);
    // Two channels of 32-bit samples are taken for granted, which matches the only arrangement and
    // sample size the processor table accepts.
    for (int32_t channel = 0; channel < 2; ++channel) {
      float in = data->inputs[0].channelBuffers32[channel][sample];
      data->outputs[0].channelBuffers32[channel][sample] = in * gain + offset;
    }
  }
  return vst3::kResultOk;
}

// Entries are matched to slots by position, so their order must follow the table's declaration.
// The lambdas capture nothing, which lets them serve as plain function pointers, and state comes
// in through self.
const vst3::IComponentVtbl componentVtbl = {
    {{[](void* self, const char* iid, void** object) {
        return query(fromComponent(self), iid, object);
      },
      [](void* self) { return fromComponent(self)->references.fetch_add(1) + 1; },
      [](void* self) { return release(fromComponent(self)); }},
     [](void*, vst3::FUnknown*) { return vst3::kResultOk; },
     [](void*) { return vst3::kResultOk; }},
    [](void*, char* classId) {
      std::memset(classId, 0, 16);
      return vst3::kResultOk;
    },
    [](void*, vst3::IoMode) { return vst3::kResultOk; },
    [](void*, vst3::MediaType type, vst3::BusDirection) { return type == vst3::kAudio ? 1 : 0; },
    [](void*, vst3::MediaType type, vst3::BusDirection dir, int32_t index,
       vst3::BusInfo* bus) -> vst3::tresult {
      // There is one audio bus in each direction, so only index 0 has an answer.
      if (type != vst3::kAudio || index != 0 || bus == nullptr) return vst3::kResultFalse;
      std::memset(bus, 0, sizeof(*bus));
      bus->mediaType = vst3::kAudio;
      bus->direction = dir;
      bus->channelCount = 2;
      copy(bus->name, dir == vst3::kInput ? u"In" : u"Out");
      bus->flags = vst3::BusInfo::kDefaultActive;
      return vst3::kResultOk;
    },
    [](void*, vst3::RoutingInfo*, vst3::RoutingInfo*) { return vst3::kResultFalse; },
    [](void*, vst3::MediaType, vst3::BusDirection, int32_t, vst3::TBool) {
      return vst3::kResultOk;
    },
    [](void*, vst3::TBool) { return vst3::kResultOk; },
    [](void*, vst3::IBStream*) { return vst3::kNotImplemented; },
    [](void*, vst3::IBStream*) { return vst3::kNotImplemented; },
};

const vst3::IAudioProcessorVtbl processorVtbl = {
    {[](void* self, const char* iid, void** object) {
       return query(fromProcessor(self), iid, object);
     },
     [](void* self) { return fromProcessor(self)->references.fetch_add(1) + 1; },
     [](void* self) { return release(fromProcessor(self)); }},
    [](void*, vst3::SpeakerArrangement* inputs, int32_t ins, vst3::SpeakerArrangement* outputs,
       int32_t outs) {
      // The counts are tested before the arrays are read, so an empty list is refused without
      // touching its first element.
      bool stereo = ins == 1 && outs == 1 && inputs[0] == vst3::kStereoArrangement &&
                    outputs[0] == vst3::kStereoArrangement;
      return stereo ? vst3::kResultOk : vst3::kResultFalse;
    },
    [](void*, vst3::BusDirection, int32_t index, vst3::SpeakerArrangement* arrangement) {
      if (index != 0) return vst3::kResultFalse;
      *arrangement = vst3::kStereoArrangement;
      return vst3::kResultOk;
    },
    [](void*, int32_t size) {
      return size == vst3::kSample32 ? vst3::kResultOk : vst3::kResultFalse;
    },
    [](void*) { return uint32_t{0}; },
    [](void*, vst3::ProcessSetup* setup) {
      return setup->sampleRate >= 8000 ? vst3::kResultOk : vst3::kResultFalse;
    },
    [](void* self, vst3::TBool state) {
      // Until a host sets this to a non-zero state, process answers kResultFalse and writes no
      // output.
      fromProcessor(self)->processing = state != 0;
      return vst3::kResultOk;
    },
    [](void* self, vst3::ProcessData* data) { return process(fromProcessor(self), data); },
    [](void*) { return kTailSamples; },
};

const vst3::IEditControllerVtbl controllerVtbl = {
    {{[](void* self, const char* iid, void** object) {
        return query(fromController(self), iid, object);
      },
      [](void* self) { return fromController(self)->references.fetch_add(1) + 1; },
      [](void* self) { return release(fromController(self)); }},
     [](void*, vst3::FUnknown*) { return vst3::kResultOk; },
     [](void*) { return vst3::kResultOk; }},
    [](void*, vst3::IBStream*) { return vst3::kResultOk; },
    [](void*, vst3::IBStream*) { return vst3::kResultOk; },
    [](void*, vst3::IBStream*) { return vst3::kResultOk; },
    [](void*) { return kParameterCount; },
    [](void*, int32_t index, vst3::ParameterInfo* info) -> vst3::tresult {
      // Checked before the index reaches the title array below.
      if (index < 0 || index >= kParameterCount || info == nullptr) return vst3::kResultFalse;
      std::memset(info, 0, sizeof(*info));
      info->id = static_cast<vst3::ParamID>(index);
      const char16_t* titles[] = {u"Gain", u"Offset", u"Program"};
      copy(info->title, titles[index]);
      copy(info->shortTitle, titles[index]);
      copy(info->units, index == 0 ? u"%" : u"");
      // 0 marks a continuous parameter. Otherwise this is the number of values less one: 3 for the
      // four offsets, 1 for the two programs.
      info->stepCount = index == 0 ? 0 : index == 1 ? kOffsetSteps : 1;
      // Must agree with the values a new Fixture starts with in the factory's create slot: gain
      // 1.0, the others 0.
      info->defaultNormalizedValue = index == 0 ? 1.0 : 0.0;
      info->flags = vst3::ParameterInfo::kCanAutomate;
      if (index > 0) info->flags |= vst3::ParameterInfo::kIsList;
      if (index == 2) info->flags |= vst3::ParameterInfo::kIsProgramChange;
      return vst3::kResultOk;
    },
    [](void*, vst3::ParamID id, double normalized, vst3::TChar* text) -> vst3::tresult {
      if (id >= kParameterCount || text == nullptr) return vst3::kResultFalse;
      if (id == kGain) {
        // Gain's text is the same word whatever its value; only the two list parameters have a
        // text for each step.
        copy(text, u"gain");
      } else if (id == kOffset) {
        copy(text, kOffsetNames[static_cast<int>(plainOf(id, normalized))]);
      } else {
        copy(text, kProgramNames[static_cast<int>(plainOf(id, normalized))]);
      }
      return vst3::kResultOk;
    },
    [](void*, vst3::ParamID, vst3::TChar*, double*) { return vst3::kResultFalse; },
    [](void*, vst3::ParamID id, double normalized) { return plainOf(id, normalized); },
    [](void*, vst3::ParamID id, double plain) { return normalizedOf(id, plain); },
    [](void* self, vst3::ParamID id) {
      // An unknown ID reads as 0.0 instead of indexing past the values.
      return id < kParameterCount ? fromController(self)->values[id] : 0.0;
    },
    [](void* self, vst3::ParamID id, double value) {
      // setValue does not check the ID, so it has to be refused here.
      if (id >= kParameterCount) return vst3::kResultFalse;
      setValue(fromController(self), id, value);
      return vst3::kResultOk;
    },
    [](void*, vst3::IComponentHandler*) { return vst3::kResultOk; },
    [](void*, vst3::FIDString) -> vst3::IPlugView* { return nullptr; },
};

// A single static object that is not freed, which is why its add and release slots answer 1
// without counting.
struct Factory {
  const vst3::IPluginFactoryVtbl* vtbl;
};

const vst3::IPluginFactoryVtbl factoryVtbl = {
    {[](void* self, const char* iid, void** object) {
       if (vst3::kFUnknownIid.Matches(iid) || vst3::kIPluginFactoryIid.Matches(iid)) {
         *object = self;
         return vst3::kResultOk;
       }
       *object = nullptr;
       return vst3::kNoInterface;
     },
     [](void*) { return uint32_t{1}; }, [](void*) { return uint32_t{1}; }},
    [](void*, vst3::PFactoryInfo* info) {
      std::memset(info, 0, sizeof(*info));
      std::strcpy(info->vendor, "Fixture \"Vendor\"");
      std::strcpy(info->url, "https://fixture.example");
      info->flags = vst3::PFactoryInfo::kUnicode;
      return vst3::kResultOk;
    },
    [](void*) { return int32_t{1}; },
    [](void*, int32_t index, vst3::PClassInfo* info) {
      if (index != 0) return vst3::kResultFalse;
      std::memset(info, 0, sizeof(*info));
      // The class ID is 16 raw bytes and may contain zeros, so it is copied by length and not as a
      // string.
      std::memcpy(info->cid, kClassId.bytes, 16);
      info->cardinality = vst3::PClassInfo::kManyInstances;
      std::strcpy(info->category, vst3::kVstAudioEffectClass);
      std::strcpy(info->name, "Tool Fixture");
      return vst3::kResultOk;
    },
    [](void*, const char* cid, const char* iid, void** object) {
      *object = nullptr;
      if (!kClassId.Matches(cid)) return vst3::kNoInterface;
      // The fixture starts with one reference, held by this function, and with the gain at 1.0,
      // both other values at 0 and processing off.
      auto* fixture =
          new Fixture{&componentVtbl, &processorVtbl, &controllerVtbl, {1}, {1.0, 0, 0}, false};
      vst3::tresult result = query(fixture, iid, object);
      // Drops the creation reference. After a successful query the count goes from 2 to 1, which
      // belongs to the caller; after a refused interface it goes from 1 to 0 and the fixture is
      // deleted.
      release(fixture);
      return result;
    },
};

Factory factory{&factoryVtbl};

}  // namespace

extern "C" {
// C linkage keeps the name unmangled and default visibility exports it, so a host can look it up
// in the loaded module. Each call returns the same factory.
__attribute__((visibility("default"))) void* GetPluginFactory() { return &factory; }
__attribute__((visibility("default"))) bool ModuleEntry(void*) { return true; }
__attribute__((visibility("default"))) bool ModuleExit() { return true; }
}
