// Processing setup and the processing switch.
#include "bridge/audio_path.h"

#include <algorithm>
#include <bit>

#include "bridge/audio_setup_checks.h"
#include "bridge/component_impl.h"
#include "bridge/midi_events.h"
#include "errors/format.h"

namespace corvan::bridge {

const Error errNilProcessData = Error::New("process: nil process data");
const Error errNoProcessConfig = Error::New("process: processing not set up");
const Error errSampleSize = Error::New("process: host requested an unsupported sample size");
const Error errBlockTooLong = Error::New("process: block longer than the setup's maximum");

namespace {

constexpr size_t kMinimumOutputEvents = 128;
constexpr size_t kBlockEventCapacity = midi::defaultQueueCapacity;

// Lists that a context without bus views may still be given by a processor that fills its
// flat channel lists itself: room for the most channels a context's scratch is sized for.
std::unique_ptr<processingResources> unmappedResources(std::shared_ptr<process::Context> context) {
  auto resources = std::make_unique<processingResources>();
  resources->context = std::move(context);
  resources->chunkInput.reserve(process::maxScratchChannels);
  resources->chunkOutput.reserve(process::maxScratchChannels);
  resources->blockEvents.reserve(kBlockEventCapacity);
  return resources;
}

// One bus view per audio bus of `direction`, each with room for the bus's channels.
std::vector<process::BusBuffers> busViews(const bus::Configuration& config,
                                          bus::Direction direction) {
  std::vector<process::BusBuffers> views;
  for (const bus::Info& info : config.AudioBuses()) {
    if (info.Direction != direction) continue;
    process::BusBuffers view;
    view.BusInfo = info;
    view.Channels.reserve(static_cast<size_t>(std::max(0, info.ChannelCount)));
    views.push_back(std::move(view));
  }
  return views;
}

}  // namespace

audioPath::audioPath(componentImpl& owner, std::mutex& componentMu, int32_t& maxBlockSize,
                     std::shared_ptr<bus::Configuration>& busConfig)
    : owner_(owner),
      processor_(owner.processor()),
      automation_(dynamic_cast<plugin::AutomationParameterProcessor*>(&owner.processor())),
      processingState_(dynamic_cast<plugin::ProcessingStateProcessor*>(&owner.processor())),
      subBlocks_(dynamic_cast<process::SubBlockProcessor*>(&owner.processor())),
      componentMu_(componentMu),
      maxBlockSize_(maxBlockSize),
      busConfig_(busConfig) {
  // The creation-time context: 8192 samples (the block size before any setup), no bus views.
  ownedResources_ =
      unmappedResources(process::NewContext(maxBlockSize_, processor_.GetParameters()));
  ownedResources_->maxBlockSize = maxBlockSize_;
  resources_.store(ownedResources_.get());
}

Error audioPath::SetupProcessing(const ProcessSetupRecord* setup) {
  std::lock_guard lock(componentMu_);
  if (setup == nullptr) return Errorf("setup processing: nil process setup");
  owner_.traceHostCall("IAudioProcessor.setupProcessing", setup->MaxSamplesPerBlock,
                       setup->ProcessMode, setup->SymbolicSampleSize, setup->SampleRate);
  // A setup the audio path cannot honour changes nothing: the previous one stays in force.
  if (Error err = checkProcessSetup(*setup)) return err;
  sampleRateBits_.store(std::bit_cast<uint64_t>(setup->SampleRate));
  maxBlockSize_ = setup->MaxSamplesPerBlock;
  if (Error err = processor_.Initialize(setup->SampleRate, maxBlockSize_)) {
    return Errorf("setup processing: initialize processor: %w", err);
  }
  if (!busConfig_) busConfig_ = processor_.GetBuses();

  auto resources =
      unmappedResources(process::NewContext(maxBlockSize_, processor_.GetParameters()));
  resources->maxBlockSize = maxBlockSize_;
  process::Context& context = *resources->context;
  if (busConfig_) {
    std::unique_ptr<process::MultiBusContext> views = process::NewMultiBusContext(context);
    views->BusConfig = busConfig_.get();
    views->InputBuses = busViews(*busConfig_, bus::DirectionInput);
    views->OutputBuses = busViews(*busConfig_, bus::DirectionOutput);
    resources->chunkInputBuses = busViews(*busConfig_, bus::DirectionInput);
    resources->chunkOutputBuses = busViews(*busConfig_, bus::DirectionOutput);
    const auto inputChannels = static_cast<size_t>(busConfig_->ChannelTotal(bus::DirectionInput));
    const auto outputChannels = static_cast<size_t>(busConfig_->ChannelTotal(bus::DirectionOutput));
    context.Input.reserve(inputChannels);
    context.Output.reserve(outputChannels);
    resources->chunkInput.reserve(inputChannels);
    resources->chunkOutput.reserve(outputChannels);
    context.Buses = std::move(views);

    for (const bus::Info& info : busConfig_->EventBuses()) {
      if (info.Direction != bus::DirectionOutput) continue;
      resources->noteOutputBus = info;
      break;
    }
  }
  if (resources->noteOutputBus) {
    size_t capacity = kMinimumOutputEvents;
    if (auto* provider = dynamic_cast<plugin::OutputEventCapacityProvider*>(&processor_)) {
      const int asked = provider->OutputEventCapacity(maxBlockSize_);
      capacity = std::max(capacity, static_cast<size_t>(std::max(asked, 0)));
      context.ReserveOutputEvents(capacity);
    }
    resources->outputEvents.reserve(capacity);
  }
  std::unique_ptr<processingResources> replaced =
      std::exchange(ownedResources_, std::move(resources));
  resources_.store(ownedResources_.get(), std::memory_order_seq_cst);
  retiredResources_.emplace_back(std::move(replaced), readerSnapshot::Take());
  releaseRetiredResources();
  return Error();
}

void audioPath::releaseRetiredResources() {
  // Hosts never overlap setup with process, but a host that does may still be working in an
  // older record; each is kept until the calls that were in flight at its replacement ended.
  std::erase_if(retiredResources_, [](const auto& entry) { return entry.second.AllLeft(); });
}

Error audioPath::SetProcessing(bool on) {
  owner_.traceHostCall("IAudioProcessor.setProcessing", hostFlag(on));
  if (processingState_ != nullptr) {
    if (Error err = processingState_->SetProcessing(on)) return err;
  }
  // The running bit is set only while processing is on: raised before the flag, lowered after.
  if (on) {
    if (programs_ != nullptr) programs_->SetRunning(true);
    processing_.store(true);
  } else {
    processing_.store(false);
    if (programs_ != nullptr) programs_->SetRunning(false);
  }
  return Error();
}

void audioPath::ResetContext() {
  processingResources* resources = resources_.load();
  resources->context->ResetParameterChanges();
  resources->context->ClearAllEvents();
}

}  // namespace corvan::bridge
