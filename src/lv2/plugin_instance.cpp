// The LV2 instance: set-up from the host's features, port connections and the run.
#include "lv2/plugin_instance.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "dsp/flush_denormals.h"
#include "errors/format.h"
#include "framework/bus/configuration.h"
#include "framework/param/registry.h"

namespace corvan::lv2 {
namespace {

// The bus views a processor may read its channels through, one per audio bus as under any
// host; only the main buses ever get channels, since they are the ones with ports.
std::unique_ptr<process::MultiBusContext> busViews(process::Context& context,
                                                   bus::Configuration& buses) {
  std::unique_ptr<process::MultiBusContext> views = process::NewMultiBusContext(context);
  views->BusConfig = &buses;
  for (const bus::Info& info : buses.AudioBuses()) {
    process::BusBuffers view;
    view.BusInfo = info;
    // The reservation is also a limit: processPiece adds channels only up to this capacity, so
    // refilling a view on the audio thread does not reallocate. A negative count becomes 0 before
    // the unsigned cast.
    view.Channels.reserve(static_cast<size_t>(std::max(0, info.ChannelCount)));
    (info.Direction == bus::DirectionInput ? views->InputBuses : views->OutputBuses)
        .push_back(std::move(view));
  }
  return views;
}

// The bus view whose channels the ports of one direction stand for, or null.
process::BusBuffers* mainView(std::vector<process::BusBuffers>& views) {
  // busViews adds the views in bus order, so the first one is the same bus that mainBus picked for
  // the ports.
  return views.empty() ? nullptr : &views.front();
}

}  // namespace

Result<std::unique_ptr<pluginInstance>> pluginInstance::Create(plugin::Plugin& plugin,
                                                               double sampleRate,
                                                               int32_t maxBlockLength) {
  std::unique_ptr<pluginInstance> instance(new pluginInstance(plugin, sampleRate, maxBlockLength));
  // The ports are read from the processor, so it has to exist before DescribePorts and the sizing
  // below.
  if (Error err = instance->buildProcessor()) return {nullptr, err};
  auto [ports, err] = DescribePorts(*instance->processor_);
  if (err) return {nullptr, err};
  instance->ports_ = std::move(ports);
  const auto length = static_cast<size_t>(maxBlockLength);
  instance->locations_.assign(instance->ports_.PortCount(), nullptr);
  instance->appliedBits_.assign(instance->ports_.controls.size(), 0);
  instance->applied_.assign(instance->ports_.controls.size(), false);
  instance->silence_.assign(length, 0.0f);
  // One sink per output channel keeps two unconnected outputs from overwriting each other. One
  // block is long enough, as Run never passes a longer piece.
  instance->sinks_.assign(static_cast<size_t>(instance->ports_.outputChannels),
                          std::vector<float>(length, 0.0f));
  return {std::move(instance), Error()};
}

// Works on locals until the last error return is past, so a refusal leaves the previous processor
// and context in place.
Error pluginInstance::buildProcessor() {
  std::unique_ptr<plugin::Processor> processor = plugin_.CreateProcessor();
  if (!processor) return Errorf("instantiate: the class made no processor");
  if (Error err = processor->Initialize(sampleRate_, maxBlockLength_)) return err;
  std::shared_ptr<process::Context> context =
      process::NewContext(maxBlockLength_, processor->GetParameters());
  context->SampleRate = sampleRate_;
  // processPiece clears and refills both lists for each piece; up to this many channels that needs
  // no allocation.
  context->Input.reserve(process::maxScratchChannels);
  context->Output.reserve(process::maxScratchChannels);
  if (const std::shared_ptr<bus::Configuration> buses = processor->GetBuses()) {
    context->Buses = busViews(*context, *buses);
  }
  // Either pointer is null when the processor lacks the capability. The object stays at its
  // address when ownership moves into the member below, so both remain valid.
  automation_ = dynamic_cast<plugin::AutomationParameterProcessor*>(processor.get());
  subBlocks_ = dynamic_cast<process::SubBlockProcessor*>(processor.get());
  processor_ = std::move(processor);
  context_ = std::move(context);
  // Forgetting what was applied makes the next run send the connected controls to the new
  // processor again. During Create the vector is still empty and this does nothing.
  std::fill(applied_.begin(), applied_.end(), false);
  return Error();
}

void pluginInstance::ConnectPort(uint32_t index, void* location) noexcept {
  if (index < locations_.size()) locations_[index] = static_cast<float*>(location);
}

Error pluginInstance::Activate() {
  // The rebuild leaves locations_ untouched, so ports connected before activation stay connected.
  if (Error err = buildProcessor()) return err;
  return processor_->SetActive(true);
}

void pluginInstance::Deactivate() noexcept {
  // A refusal leaves nothing to undo: the next activation makes a new processor anyway.
  (void)processor_->SetActive(false);
}

void pluginInstance::collectControlChanges() noexcept {
  process::Context& context = *context_;
  const uint32_t first = ports_.FirstControlIndex();
  for (size_t control = 0; control < ports_.controls.size(); ++control) {
    // Controls follow the audio ports: with stereo in and out, first is 4 and control 0 reads port
    // 4.
    const float* location = locations_[first + control];
    if (location == nullptr) continue;
    const float value = *location;
    // Comparing bits rather than floats keeps a held NaN, which never equals itself, from counting
    // as a change on every run.
    const auto bits = std::bit_cast<uint32_t>(value);
    if (applied_[control] && appliedBits_[control] == bits) continue;
    applied_[control] = true;
    appliedBits_[control] = bits;
    // A value that is not a number changes nothing, as a host's non-finite automation does not.
    if (!std::isfinite(value)) continue;
    const uint32_t id = ports_.controls[control].parameterID;
    param::Parameter* parameter = context.FindParameter(id);
    if (parameter == nullptr) continue;
    context.AddParameterChange(id, parameter->Normalize(value), 0);
  }
}

void pluginInstance::applyControlChanges() noexcept {
  process::Context& context = *context_;
  for (const process::ParameterChange& change : context.GetParameterChanges()) {
    if (context.ApplyParameterChange(change) == nullptr) continue;
    if (automation_ != nullptr) {
      automation_->AutomationParameterChanged(change.ParamID, std::clamp(change.Value, 0.0, 1.0));
    }
  }
}

void pluginInstance::processPiece(uint32_t offset, uint32_t length, bool withChanges) noexcept {
  process::Context& context = *context_;
  context.Input.clear();
  context.Output.clear();
  size_t outputIndex = 0;
  for (size_t port = 0; port < ports_.audio.size(); ++port) {
    float* location = locations_[port];
    if (ports_.audio[port].input) {
      // The silent block is never written: the processor gets it only as an input.
      float* source = location != nullptr ? location + offset : silence_.data();
      context.Input.emplace_back(source, length);
    } else {
      // outputIndex counts outputs alone, because sinks_ has no entries for inputs: with stereo in
      // and out, port 3 falls back to sinks_[1].
      float* target = location != nullptr ? location + offset : sinks_[outputIndex].data();
      context.Output.emplace_back(target, length);
      ++outputIndex;
    }
  }
  if (context.Buses) {
    for (auto [views, flat] : {std::pair{&context.Buses->InputBuses, &context.Input},
                               std::pair{&context.Buses->OutputBuses, &context.Output}}) {
      process::BusBuffers* main = mainView(*views);
      if (main == nullptr) continue;
      main->Channels.clear();
      for (size_t channel = 0; channel < flat->size() && channel < main->Channels.capacity();
           ++channel) {
        main->Channels.push_back((*flat)[channel]);
      }
    }
  }
  context.SetNumSamples(length);
  // The changes of a run take effect at its first sample, as automation at offset 0 does.
  if (withChanges && subBlocks_ != nullptr) {
    subBlocks_->BeginSubBlock(context, 0);
    subBlocks_->ProcessSubBlocks(context);
  } else {
    // Changed values already went through applyControlChanges, so they are applied even when no
    // sub-block support splits the piece.
    processor_->ProcessAudio(context);
  }
}

void pluginInstance::Run(uint32_t sampleCount) noexcept {
  const dsp::ScopedFlushDenormals flushDenormals;
  process::Context& context = *context_;
  context.ResetParameterChanges();
  context.ClearAllEvents();
  collectControlChanges();
  const bool changed = context.HasParameterChanges();
  applyControlChanges();
  const auto piece = static_cast<uint32_t>(maxBlockLength_);
  // With a block length of 4096, a run of 10000 is split into 4096, 4096 and 1808 samples. A run
  // of 0 processes no audio, yet its control changes have been applied above.
  for (uint32_t offset = 0; offset < sampleCount; offset += piece) {
    const uint32_t length = std::min(piece, sampleCount - offset);
    processPiece(offset, length, changed && offset == 0);
    // The queued changes belong to the first sample of the run; left in the context, they would be
    // carried into the later pieces again.
    if (offset == 0) context.ResetParameterChanges();
  }
}

}  // namespace corvan::lv2
