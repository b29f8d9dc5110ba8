// What a processor's ProcessAudio receives for every block or sub-block: the channels, the
// sample count and rate, the block's parameter changes, the transport and the MIDI queues.
// Everything a block needs is allocated here at setup, so the audio thread never allocates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "framework/bus/configuration.h"
#include "framework/midi/event_queue.h"
#include "framework/param/registry.h"
#include "framework/process/transport.h"

namespace corvan::process {

inline constexpr int32_t minParameterChanges = 128;
inline constexpr int32_t maxParameterChanges = 16384;
inline constexpr size_t eventScratchCapacity = 64;
inline constexpr size_t maxScratchChannels = 32;
inline constexpr int32_t stereoChannelCount = 2;

struct ParameterChange {
  uint32_t ParamID = 0;
  double Value = 0;          // normalized
  int32_t SampleOffset = 0;  // position within the block
};

// The channels of one bus. BusInfo is the bus's snapshot and shares its live activation flag.
struct BusBuffers {
  std::vector<std::span<float>> Channels;
  bus::Info BusInfo;
};

class Context;

// The per-bus view of a context's channels, one entry per audio bus in configuration order.
class MultiBusContext {
 public:
  explicit MultiBusContext(Context& context) : context_(context) {}

  Context& Base() const { return context_; }
  std::vector<BusBuffers> InputBuses;
  std::vector<BusBuffers> OutputBuses;
  // The layout the views were made for, owned by the processor; null without one.
  bus::Configuration* BusConfig = nullptr;

  int32_t InputBusCount() const { return static_cast<int32_t>(InputBuses.size()); }
  int32_t OutputBusCount() const { return static_cast<int32_t>(OutputBuses.size()); }
  // Channels mapped for one bus this block: 0 for an inactive, unmapped or unknown bus.
  int32_t InputChannelCount(int32_t bus) const;
  int32_t OutputChannelCount(int32_t bus) const;
  // One channel of one bus, or an empty span.
  std::span<float> InputChannel(int32_t bus, int32_t channel) const;
  std::span<float> OutputChannel(int32_t bus, int32_t channel) const;

 private:
  Context& context_;
};

// Used by one audio thread at a time: the bridge fills it and the processor reads it within
// one process call. Setup builds a new one and publishes it whole.
class Context {
 public:
  // `params` is the processor's registry, borrowed: the processor outlives every context made
  // for it. Null for a context that applies no parameter changes.
  Context(int32_t maxBlockSize, param::Registry* params);
  // The same, keeping the registry alive for the context's lifetime.
  Context(int32_t maxBlockSize, std::shared_ptr<param::Registry> params);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The channels of the current (sub-)block, all active buses one after the other. The
  // processor writes into Output; the spans point into the host's own buffers.
  std::vector<std::span<float>> Input;
  std::vector<std::span<float>> Output;
  double SampleRate = 0;
  // Per-bus view of the same channels; null until processing is set up with a bus layout.
  std::unique_ptr<MultiBusContext> Buses;
  TransportInfo Transport;

  // Sample count. SetNumSamples clamps negative counts to 0. Without it, NumSamples is the
  // length of the first input channel if it is non-empty, else of the first output channel.
  // Inline, like the change store's accessors: the process call uses them several times per
  // block and sub-block, where a call costs more than the work.
  void SetNumSamples(std::ptrdiff_t count) {
    numSamples = std::max<std::ptrdiff_t>(count, 0);
    hasNumSamples = true;
  }
  std::ptrdiff_t NumSamples() const { return hasNumSamples ? numSamples : channelSamples(); }

  // Parameter changes of this block, in a store of fixed length clamp(maxBlockSize, 128,
  // 16384). When it is full, a change replaces the latest stored change of the same parameter
  // (counted as coalesced) or is dropped (counted as dropped); the store never grows.
  // Inline: the bridge stores every automation point of a block through it.
  void AddParameterChange(uint32_t paramID, double value, int32_t sampleOffset) {
    if (changeCount < paramChanges.size()) {
      paramChanges[changeCount++] = ParameterChange{paramID, value, sampleOffset};
    } else {
      addToFullStore(paramID, value, sampleOffset);
    }
  }
  void ResetParameterChanges() {
    changeCount = 0;
    coalescedCount = 0;
    droppedCount = 0;
  }
  std::span<const ParameterChange> GetParameterChanges() const {
    return std::span<const ParameterChange>(paramChanges.data(), changeCount);
  }
  bool HasParameterChanges() const { return changeCount > 0; }
  size_t ParameterChangeCapacity() const { return paramChanges.size(); }
  size_t CoalescedParameterChanges() const { return coalescedCount; }
  size_t DroppedParameterChanges() const { return droppedCount; }
  // Stable sort by ascending offset: changes at one offset keep their arrival order. Uses
  // storage reserved at construction, so it never allocates.
  void SortParameterChanges() {
    if (changeCount >= 2) sortStoredChanges();
  }
  // Sets the parameter's normalized value when the registry holds the ID and returns the
  // parameter; unknown IDs are ignored (null). Takes the registry's read lock for the lookup
  // of a parameter registered after the context was made, the one lock of this path.
  param::Parameter* ApplyParameterChange(const ParameterChange& change) const {
    param::Parameter* parameter = FindParameter(change.ParamID);
    if (parameter != nullptr) parameter->SetNormalized(change.Value);
    return parameter;
  }
  // [any thread, lock-free for every parameter registered before the context was made] The
  // registry's parameter with this ID, or null. Parameters registered later are looked up in
  // the registry under its read lock.
  param::Parameter* FindParameter(uint32_t id) const {
    // Products usually number their parameters 0, 1, 2, ...: then the ID is the position.
    if (id < knownParameters.size() && knownParameters[id].first == id) {
      return knownParameters[id].second;
    }
    return searchParameter(id);
  }
  param::Registry* Parameters() const { return params; }
  // How many parameters the registry held when the context was made.
  size_t KnownParameterCount() const { return knownParameters.size(); }

  // Channel operations.
  int32_t NumInputChannels() const { return static_cast<int32_t>(Input.size()); }
  int32_t NumOutputChannels() const { return static_cast<int32_t>(Output.size()); }
  // Every sample of every output channel set to 0.
  void Clear();
  void ClearAllOutputs() { Clear(); }
  // Copies input channel i to output channel i for every i both have, over the shorter of the
  // two lengths; output channels without an input counterpart are left as they are.
  void CopyInputToOutput();
  // CopyInputToOutput, then silences the output channels that had no input to copy and the
  // tail of each output beyond its input's length.
  void PassThrough();
  // PassThrough bus by bus when the context has bus views (input bus i to output bus i),
  // otherwise PassThrough over the flat lists.
  void PassThroughAll();

  // Per-sample access across channels, for processors that work frame by frame. InputFrame
  // fills the sample-in scratch with sample `index` of every input channel (0 where a channel
  // is shorter; at most 32 channels) and returns it; OutputFrame returns the sample-out scratch
  // sized to the output channels and zeroed; WriteOutputFrame stores it at `index`. Neither
  // allocates.
  std::span<const float> InputFrame(size_t index);
  std::span<float> OutputFrame();
  void WriteOutputFrame(size_t index);

  // Scratch storage sized at construction for the processor's own use.
  std::span<float> WorkBuffer() { return workBuffer; }
  std::span<float> TempBuffer() { return tempBuffer; }
  std::vector<float>& SampleIn() { return sampleIn; }
  std::vector<float>& SampleOut() { return sampleOut; }
  std::vector<midi::Event>& EventScratch() { return eventScratch; }
  std::vector<midi::Event>& DispatchScratch() { return dispatchScratch; }

  // MIDI events, delegated to the context's event buffer.
  void AddInputEvent(const midi::Event& event) { eventBuffer.AddInputEvent(event); }
  bool HasInputEvents() const { return eventBuffer.HasInputEvents(); }
  std::vector<midi::Event>& AppendInputEvents(std::vector<midi::Event>& dst) const {
    return eventBuffer.AppendInputEvents(dst);
  }
  void AddOutputEvent(const midi::Event& event) { eventBuffer.AddOutputEvent(event); }
  void ClearInputEvents() { eventBuffer.ClearInput(); }
  void ClearOutputEvents() { eventBuffer.ClearOutput(); }
  void ClearAllEvents() { eventBuffer.ClearAll(); }
  void ReserveOutputEvents(size_t count) { eventBuffer.ReserveOutputEvents(count); }
  std::vector<midi::Event>& AppendOutputEvents(std::vector<midi::Event>& dst) const {
    return eventBuffer.AppendOutputEvents(dst);
  }
  midi::EventBuffer& Events() { return eventBuffer; }

 private:
  void addToFullStore(uint32_t paramID, double value, int32_t sampleOffset);
  param::Parameter* searchParameter(uint32_t id) const;
  // NumSamples without a set count: the first input channel's length, else the first output's.
  std::ptrdiff_t channelSamples() const;
  // SortParameterChanges of two or more stored changes.
  void sortStoredChanges();

  std::ptrdiff_t numSamples = 0;
  bool hasNumSamples = false;
  std::vector<float> workBuffer;
  std::vector<float> tempBuffer;
  std::vector<float> sampleIn;
  std::vector<float> sampleOut;
  param::Registry* params = nullptr;
  std::shared_ptr<param::Registry> paramsOwner;  // set only by the owning constructor
  // Every parameter the registry held at construction, sorted by ID: the audio thread's
  // lookups need no lock. Registries never drop parameters, so the pointers stay valid.
  std::vector<std::pair<uint32_t, param::Parameter*>> knownParameters;
  std::vector<ParameterChange> paramChanges;  // fixed length; the first changeCount are valid
  std::vector<ParameterChange> sortScratch;   // same length, for the merge sort
  size_t changeCount = 0;
  size_t coalescedCount = 0;
  size_t droppedCount = 0;
  midi::EventBuffer eventBuffer;
  std::vector<midi::Event> eventScratch;
  std::vector<midi::Event> dispatchScratch;
};

std::shared_ptr<Context> NewContext(int32_t maxBlockSize, std::shared_ptr<param::Registry> params);
// A bus view of `context` with empty bus lists.
std::unique_ptr<MultiBusContext> NewMultiBusContext(Context& context);

}  // namespace corvan::process
