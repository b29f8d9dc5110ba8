// audioPath: one instance's processing setup and its process call. It sizes and publishes the
// process context, maps the host's buffers into it, gathers automation and MIDI, and runs the
// processor once per sub-block between automation points.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "bridge/reader_sections.h"
#include "errors/error.h"
#include "framework/bus/configuration.h"
#include "framework/midi/event.h"
#include "framework/plugin/capabilities.h"
#include "framework/process/context.h"
#include "framework/process/sub_blocks.h"
#include "tables/host_api.h"
#include "vst3/audio_processor.h"

namespace corvan::bridge {

class componentImpl;

extern const Error errNilProcessData;   // "process: nil process data"
extern const Error errNoProcessConfig;  // "process: processing not set up"
extern const Error errSampleSize;       // "process: host requested an unsupported sample size"
extern const Error errBlockTooLong;     // "process: block longer than the setup's maximum"

// The host's ProcessSetup as the component sees it.
struct ProcessSetupRecord {
  int32_t ProcessMode = 0;
  int32_t SymbolicSampleSize = 0;
  int32_t MaxSamplesPerBlock = 0;
  double SampleRate = 0;
};

// What the audio path needs of an instance's factory programs. The selection word and the
// program loading belong to the programs; this is the audio path's window onto them.
class audioProgramSelection {
 public:
  virtual ~audioProgramSelection() = default;
  // The program-selection parameter, whose changes select programs instead of being applied
  // as plain values.
  virtual uint32_t SelectionParameterID() const = 0;
  // [main thread] Sets (on) or clears (off) the running bit of the selection word.
  virtual void SetRunning(bool running) = 0;
  // [audio thread] Applies a selection parked by the controller while processing runs,
  // looking at the block's collected changes. The values a loaded program changed go into
  // the host's output parameter changes (null: the host gave none).
  virtual void ApplyPending(std::span<const process::ParameterChange> changes,
                            void* outputChanges) = 0;
  // [audio thread] A change of the selection parameter at its own sample position (within the
  // block), where the values a loaded program changed are reported.
  virtual void SelectFromAutomation(double normalized, int32_t sampleOffset,
                                    void* outputChanges) = 0;
};

// Everything one process call works in, built by one setup and published whole, so that a
// setup while processing runs never resizes lists under the audio thread. Only the audio
// thread touches a published record (and setActive(false), which hosts never overlap with
// process). Replaced records stay alive for the component's life: an audio thread may still be
// inside one, and the audio thread must never be the one to free it.
struct processingResources {
  std::shared_ptr<process::Context> context;
  // The maximum block size the context was made for.
  int32_t maxBlockSize = 0;
  // Sub-block views: reusable lists swapped into the context for one ProcessAudio call.
  std::vector<std::span<float>> chunkInput;
  std::vector<std::span<float>> chunkOutput;
  std::vector<process::BusBuffers> chunkInputBuses;
  std::vector<process::BusBuffers> chunkOutputBuses;
  // This block's converted MIDI input, and the reusable list for draining output notes.
  std::vector<midi::Event> blockEvents;
  std::vector<midi::Event> outputEvents;
  // The first event output bus (its snapshot shares the live activation flag), if any.
  std::optional<bus::Info> noteOutputBus;
};

class audioPath {
 public:
  // `componentMu`, `maxBlockSize` and `busConfig` are the component's: setup shares the mutex
  // with activation and termination, initialize reads the block size setup leaves behind, and
  // setup fetches the bus layout when initialize has not.
  audioPath(componentImpl& owner, std::mutex& componentMu, int32_t& maxBlockSize,
            std::shared_ptr<bus::Configuration>& busConfig);
  audioPath(const audioPath&) = delete;
  audioPath& operator=(const audioPath&) = delete;

  // [main thread] Holds the component mutex for the whole call.
  Error SetupProcessing(const ProcessSetupRecord* setup);
  // [main thread]
  Error SetProcessing(bool on);
  // [audio thread, inside a reader section such as the call's componentLease] Takes no lock
  // but the parameter registry's read lock and the event queues' locks, and allocates nothing
  // once set up.
  Error Process(vst3::ProcessData* data);

  // Set once after creation, before the host sees the instance; null without programs.
  void SetPrograms(audioProgramSelection* programs) {
    programs_ = programs;
    if (programs != nullptr) selectionID_ = programs->SelectionParameterID();
  }
  // [main thread, under the component mutex] On deactivation: the context's pending changes,
  // counters and MIDI events are dropped.
  void ResetContext();

  // [any thread] The context the next process call uses; alive as long as the component.
  process::Context* Context() const { return resources_.load()->context.get(); }
  double SampleRate() const { return std::bit_cast<double>(sampleRateBits_.load()); }
  bool Processing() const { return processing_.load(); }

 private:
  void releaseRetiredResources();
  void prepare(processingResources& resources, const vst3::ProcessData& data);
  void mapBuffers(process::Context& context, const vst3::ProcessData& data);
  // True when a queue of the program-selection parameter delivered points. Inline for the
  // usual block, which has no list or an empty one.
  bool collectParameterChanges(process::Context& context, const vst3::ProcessData& data) {
    void* changes = data.inputParameterChanges;
    const int32_t queues = changes == nullptr ? 0 : tables::queueCountOf(changes);
    return queues > 0 && collectQueues(context, data, changes, queues);
  }
  // collectParameterChanges of a list that claims `claimedQueues` > 0 queues.
  bool collectQueues(process::Context& context, const vst3::ProcessData& data, void* changes,
                     int32_t claimedQueues);
  // `selects`: the block's changes may hold program selections.
  void processSampleAccurate(processingResources& resources, const vst3::ProcessData& data,
                             bool selects);
  // The changes [first, end) of one sample position.
  void applyGroup(process::Context& context, const process::ParameterChange* first,
                  const process::ParameterChange* end, bool selects,
                  plugin::AutomationParameterProcessor* automation, void* outputChanges);
  void processChunk(processingResources& resources, const vst3::ProcessData& data,
                    std::ptrdiff_t start, std::ptrdiff_t end);
  void processWhole(processingResources& resources, const vst3::ProcessData& data);
  void sliceChannels(processingResources& resources, std::ptrdiff_t start, std::ptrdiff_t end);

  componentImpl& owner_;
  plugin::Processor& processor_;
  // Capabilities, looked up once at creation.
  plugin::AutomationParameterProcessor* automation_ = nullptr;
  plugin::ProcessingStateProcessor* processingState_ = nullptr;
  process::SubBlockProcessor* subBlocks_ = nullptr;
  // The component's mutex, block size and bus layout; setup changes the latter two only
  // under the mutex.
  std::mutex& componentMu_;
  int32_t& maxBlockSize_;
  std::shared_ptr<bus::Configuration>& busConfig_;
  audioProgramSelection* programs_ = nullptr;
  uint32_t selectionID_ = 0;  // programs_'s selection parameter, fixed with the programs
  // Read by the audio thread without a lock, inside a reader section; replaced whole by every
  // successful setup. The published record is ownedResources_; a replaced one waits in
  // retiredResources_ (under componentMu_) until the process calls that may still hold it
  // have left, and is freed by a later setup.
  std::atomic<processingResources*> resources_{nullptr};
  std::unique_ptr<processingResources> ownedResources_;
  std::vector<std::pair<std::unique_ptr<processingResources>, readerSnapshot>> retiredResources_;
  std::atomic<uint64_t> sampleRateBits_{0};
  std::atomic<bool> processing_{false};
};

}  // namespace corvan::bridge
