// One process call's work on the context: block preparation with the transport copy and the
// buffer mapping, automation collection, and the sample-accurate split into sub-blocks.
// Everything here runs on the audio thread and works in storage reserved at setup.
#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "bridge/audio_path.h"
#include "bridge/component_impl.h"
#include "bridge/midi_events.h"
#include "tables/host_api.h"

namespace corvan::bridge {
namespace {

using vst3::ProcessContext;

// Copied rather than value-initialized in place: GCC clears the record in place with a string
// instruction whose start-up costs more than the rest of the copy, on every process call.
constexpr process::TransportInfo kNoTransport{};

void copyTransport(process::TransportInfo& transport, const ProcessContext* host) {
  transport = kNoTransport;
  if (host == nullptr) return;
  const uint32_t state = host->state;
  transport.IsPlaying = (state & ProcessContext::kPlaying) != 0;
  transport.IsRecording = (state & ProcessContext::kRecording) != 0;
  transport.IsCycling = (state & ProcessContext::kCycleActive) != 0;
  if ((state & ProcessContext::kTempoValid) != 0) {
    transport.HasTempo = true;
    transport.Tempo = host->tempo;
  }
  if ((state & ProcessContext::kTimeSigValid) != 0) {
    transport.HasTimeSignature = true;
    transport.TimeSigNumerator = host->timeSigNumerator;
    transport.TimeSigDenominator = host->timeSigDenominator;
  }
  if ((state & ProcessContext::kProjectTimeMusicValid) != 0) {
    transport.HasMusicalTime = true;
    transport.ProjectTimeMusic = host->projectTimeMusic;
  }
  if ((state & ProcessContext::kBarPositionValid) != 0) {
    transport.HasBarPosition = true;
    transport.BarPositionMusic = host->barPositionMusic;
  }
  if ((state & ProcessContext::kCycleValid) != 0) {
    transport.HasCycle = true;
    transport.CycleStartMusic = host->cycleStartMusic;
    transport.CycleEndMusic = host->cycleEndMusic;
  }
  transport.ProjectTimeSamples = host->projectTimeSamples;
  if ((state & ProcessContext::kContTimeValid) != 0) {
    transport.HasContinuousTime = true;
    transport.ContinuousTimeSamples = host->continousTimeSamples;
  }
  if ((state & ProcessContext::kClockValid) != 0) {
    transport.SamplesToNextClock = host->samplesToNextClock;
  }
}

// The host's channel table of a bus whose width matches the configured bus and that is active;
// its channels may still be null.
inline float** wholeBusTable(const process::BusBuffers& view, const vst3::AudioBusBuffers& host) {
  if (host.numChannels != view.BusInfo.ChannelCount || !view.BusInfo.Active()) return nullptr;
  return host.channelBuffers32;
}

// The host's channel table of a bus that can be mapped whole: its channel count matches the
// configured bus, the bus is active and neither the table nor any channel is null. A bus that
// cannot leaves no spans behind: a processor sees a bus whole or not at all.
inline float** mappableChannels(const process::BusBuffers& view,
                                const vst3::AudioBusBuffers& host) {
  const int32_t count = view.BusInfo.ChannelCount;
  float** channels = wholeBusTable(view, host);
  if (channels == nullptr) return nullptr;
  bool complete = true;
  for (int32_t channel = 0; channel < count; ++channel) complete &= channels[channel] != nullptr;
  return complete ? channels : nullptr;
}

// The host buses that can be paired with configured ones: none without a host array.
size_t hostBusCount(const vst3::AudioBusBuffers* hostBuses, int32_t hostCount) {
  return hostBuses == nullptr ? 0 : static_cast<size_t>(std::max(hostCount, 0));
}

// Pairs host bus i with configured bus i of one direction, building both lists anew.
void rebuildDirection(std::vector<std::span<float>>& flat, std::vector<process::BusBuffers>& views,
                      vst3::AudioBusBuffers* hostBuses, int32_t hostCount, size_t samples) {
  flat.clear();
  for (process::BusBuffers& view : views) view.Channels.clear();
  const size_t paired = std::min(hostBusCount(hostBuses, hostCount), views.size());
  for (size_t index = 0; index < paired; ++index) {
    process::BusBuffers& view = views[index];
    float** channels = mappableChannels(view, hostBuses[index]);
    if (channels == nullptr) continue;
    // Both lists are filled from the host's pointers: copying the spans back out of the flat
    // list would read each one right after its two halves were stored, which the processor
    // cannot forward to the load and so waits for.
    for (int32_t channel = 0; channel < view.BusInfo.ChannelCount; ++channel) {
      flat.emplace_back(channels[channel], samples);
      view.Channels.emplace_back(channels[channel], samples);
    }
  }
}

// The same mapping written over the lists the previous call left, when the same buses map
// with the same channel counts (nearly always: hosts keep their layout from call to call).
// False, with the lists in any state, when they do not fit.
inline bool remapDirection(std::vector<std::span<float>>& flat,
                           std::vector<process::BusBuffers>& views,
                           vst3::AudioBusBuffers* hostBuses, int32_t hostCount, size_t samples) {
  // Local pointers: the span stores below could otherwise alias the lists' own members and
  // force a reload after every store.
  std::span<float>* flatOut = flat.data();
  std::span<float>* const flatEnd = flatOut + flat.size();
  process::BusBuffers* const viewsEnd = views.data() + views.size();
  const size_t known = hostBusCount(hostBuses, hostCount);
  size_t index = 0;
  for (process::BusBuffers* view = views.data(); view != viewsEnd; ++view, ++index) {
    std::vector<std::span<float>>& mapped = view->Channels;
    const size_t count = mapped.size();
    // The bus's table, unless the host gave none or a layout of another width; its channels
    // are checked for null as they are written, a null one sending the caller to the rebuild.
    float** channels = index < known ? wholeBusTable(*view, hostBuses[index]) : nullptr;
    if (channels == nullptr) {
      if (count != 0) return false;
      continue;
    }
    if (count != static_cast<size_t>(view->BusInfo.ChannelCount) ||
        static_cast<size_t>(flatEnd - flatOut) < count) {
      return false;
    }
    std::span<float>* viewOut = mapped.data();
    bool complete = true;
    for (size_t channel = 0; channel < count; ++channel) {
      float* const samplesOf = channels[channel];
      complete &= samplesOf != nullptr;
      const std::span<float> buffer(samplesOf, samples);
      flatOut[channel] = buffer;
      viewOut[channel] = buffer;
    }
    if (!complete) return false;
    flatOut += count;
  }
  return flatOut == flatEnd;
}

// The commonest case of all, one stereo bus on this side that the previous call mapped whole,
// written without the loops: on a one-sample block the general walk costs more than the audio.
// False, with the lists untouched, when the side is not that shape or the host's bus no longer
// maps (another width, inactive, a null table or channel).
inline bool remapSoleStereoBus(std::vector<std::span<float>>& flat,
                               std::vector<process::BusBuffers>& views,
                               vst3::AudioBusBuffers* hostBuses, int32_t hostCount,
                               size_t samples) {
  constexpr size_t kStereo = 2;
  if (views.size() != 1 || hostBuses == nullptr || hostCount < 1) return false;
  process::BusBuffers& view = views.front();
  // A view holds channels only when they matched its configured width, so two mapped channels
  // mean a stereo bus; the flat list then holds the same two and nothing else.
  if (view.Channels.size() != kStereo || flat.size() != kStereo) return false;
  float** channels = wholeBusTable(view, hostBuses[0]);
  if (channels == nullptr) return false;
  float* const left = channels[0];
  float* const right = channels[1];
  if (left == nullptr || right == nullptr) return false;
  std::span<float>* const flatOut = flat.data();
  std::span<float>* const viewOut = view.Channels.data();
  // Each list written from the host's pointers, not one from the other: a span read back
  // right after its two halves were stored waits for the stores (see rebuildDirection).
  flatOut[0] = std::span<float>(left, samples);
  viewOut[0] = std::span<float>(left, samples);
  flatOut[1] = std::span<float>(right, samples);
  viewOut[1] = std::span<float>(right, samples);
  return true;
}

// Out of line, so that the common case above runs without the general walk's register saves.
[[gnu::noinline]] void mapDirectionInGeneral(std::vector<std::span<float>>& flat,
                                             std::vector<process::BusBuffers>& views,
                                             vst3::AudioBusBuffers* hostBuses, int32_t hostCount,
                                             size_t samples) {
  if (remapDirection(flat, views, hostBuses, hostCount, samples)) return;
  rebuildDirection(flat, views, hostBuses, hostCount, samples);
}

inline void mapDirection(std::vector<std::span<float>>& flat,
                         std::vector<process::BusBuffers>& views, vst3::AudioBusBuffers* hostBuses,
                         int32_t hostCount, size_t samples) {
  if (remapSoleStereoBus(flat, views, hostBuses, hostCount, samples)) return;
  mapDirectionInGeneral(flat, views, hostBuses, hostCount, samples);
}

// The part [start, end) of a channel that is longer than start.
std::span<float> cut(std::span<float> channel, std::ptrdiff_t start, std::ptrdiff_t end) {
  const auto from = static_cast<size_t>(start);
  const size_t to = std::min(channel.size(), static_cast<size_t>(end));
  return channel.subspan(from, to - from);
}

void sliceViews(const std::vector<process::BusBuffers>& full,
                std::vector<process::BusBuffers>& chunk, std::vector<std::span<float>>& flat,
                std::ptrdiff_t start, std::ptrdiff_t end) {
  flat.clear();
  const auto from = static_cast<size_t>(start);
  const auto to = static_cast<size_t>(end);
  for (size_t bus = 0; bus < full.size() && bus < chunk.size(); ++bus) {
    std::vector<std::span<float>>& parts = chunk[bus].Channels;
    parts.clear();
    for (const std::span<float>& channel : full[bus].Channels) {
      if (channel.size() <= from) continue;
      const std::span<float> part(channel.data() + from, std::min(channel.size(), to) - from);
      flat.push_back(part);
      parts.push_back(part);
    }
  }
}

void sliceFlat(const std::vector<std::span<float>>& full, std::vector<std::span<float>>& chunk,
               std::ptrdiff_t start, std::ptrdiff_t end) {
  chunk.clear();
  for (std::span<float> channel : full) {
    if (channel.size() > static_cast<size_t>(start)) chunk.push_back(cut(channel, start, end));
  }
}

// The block's length as the context holds it once prepared (a negative count is 0), read from
// the host's record: the context's accessor is a call the fixed cost of every block would pay.
std::ptrdiff_t blockLength(const vst3::ProcessData& data) {
  return std::max<std::ptrdiff_t>(data.numSamples, 0);
}

}  // namespace

void audioPath::prepare(processingResources& resources, const vst3::ProcessData& data) {
  process::Context& context = *resources.context;
  context.SampleRate = SampleRate();
  context.ResetParameterChanges();
  context.ClearAllEvents();
  // With bus views the mapping rewrites the lists the previous call left; without, there is
  // nothing to map.
  if (!context.Buses) {
    context.Input.clear();
    context.Output.clear();
  }
  context.SetNumSamples(data.numSamples);
  copyTransport(context.Transport, data.processContext);
  mapBuffers(context, data);
}

void audioPath::mapBuffers(process::Context& context, const vst3::ProcessData& data) {
  if (!context.Buses) return;
  const auto samples = static_cast<size_t>(blockLength(data));
  mapDirection(context.Input, context.Buses->InputBuses, data.inputs, data.numInputs, samples);
  mapDirection(context.Output, context.Buses->OutputBuses, data.outputs, data.numOutputs, samples);
}

bool audioPath::collectQueues(process::Context& context, const vst3::ProcessData& data,
                              void* changes, int32_t claimedQueues) {
  // The host's counts are claims: only as many points are read as can matter, so that a block
  // costs what its length allows whatever the host says. A queue carries at most one point per
  // sample offset of the block and one at its end, each parameter has at most one queue, and
  // no more queues can be kept than the change store holds.
  const auto perQueue = static_cast<int64_t>(blockLength(data)) + 1;
  const int64_t parameters =
      std::max<int64_t>(static_cast<int64_t>(context.KnownParameterCount()), 1);
  int64_t budget = perQueue * parameters;
  const auto queues = static_cast<int32_t>(
      std::min<int64_t>(claimedQueues, static_cast<int64_t>(context.ParameterChangeCapacity())));
  bool selects = false;
  for (int32_t queueIndex = 0; queueIndex < queues && budget > 0; ++queueIndex) {
    void* queue = tables::queueAt(changes, queueIndex);
    if (queue == nullptr) continue;
    const uint32_t id = tables::queueParameterId(queue);
    const auto points = static_cast<int32_t>(
        std::min({static_cast<int64_t>(tables::queuePointCount(queue)), perQueue, budget}));
    if (points <= 0) continue;
    budget -= points;
    selects |= programs_ != nullptr && id == selectionID_;
    const auto getPoint = tables::pointMethodOf(queue);
    if (getPoint == nullptr) continue;
    for (int32_t point = 0; point < points; ++point) {
      int32_t sampleOffset = 0;
      double value = 0;
      if (getPoint(queue, point, &sampleOffset, &value) != vst3::kResultOk) continue;
      context.AddParameterChange(id, value, sampleOffset);
    }
  }
  return selects;
}

// Inlined into the walk over the changes: it runs for every automation point. `automation`
// is automation_, read once before the walk: the processor calls in between would otherwise
// make the compiler load it again for every point.
[[gnu::always_inline]] inline void audioPath::applyGroup(
    process::Context& context, const process::ParameterChange* first,
    const process::ParameterChange* end, bool selects,
    plugin::AutomationParameterProcessor* automation, void* outputChanges) {
  auto apply = [&](const process::ParameterChange& change) {
    // Unknown IDs change nothing and reach no listener.
    if (context.ApplyParameterChange(change) == nullptr) return;
    if (automation != nullptr && std::isfinite(change.Value)) {
      automation->AutomationParameterChanged(change.ParamID, std::clamp(change.Value, 0.0, 1.0));
    }
  };
  // Most blocks hold no program selection at all: their groups are plain values.
  if (!selects) {
    for (const process::ParameterChange* change = first; change != end; ++change) apply(*change);
    return;
  }
  // Program selections first: the program's values are in place before the group's other
  // changes of the same position override them.
  const uint32_t selection = selectionID_;
  for (const process::ParameterChange* change = first; change != end; ++change) {
    if (change->ParamID != selection) continue;
    // A change at or past the block's end took effect after its last sample.
    const auto lastSample =
        static_cast<int32_t>(std::max<std::ptrdiff_t>(context.NumSamples() - 1, 0));
    const int32_t offset = std::clamp(change->SampleOffset, 0, lastSample);
    programs_->SelectFromAutomation(change->Value, offset, outputChanges);
  }
  for (const process::ParameterChange* change = first; change != end; ++change) {
    if (change->ParamID != selection) apply(*change);
  }
}

void audioPath::processSampleAccurate(processingResources& resources, const vst3::ProcessData& data,
                                      bool selects) {
  process::Context& context = *resources.context;
  const std::span<const process::ParameterChange> changes = context.GetParameterChanges();
  const std::ptrdiff_t samples = blockLength(data);
  // A processor that takes the sub-blocks in one call only learns where each begins; the audio
  // runs once the values of every position are known.
  process::SubBlockProcessor* const marks = subBlocks_;
  auto subBlock = [&](std::ptrdiff_t start, std::ptrdiff_t end) {
    if (marks != nullptr) {
      marks->BeginSubBlock(context, start);
    } else {
      processChunk(resources, data, start, end);
    }
  };
  const bool tracing = owner_.TracesHostCalls();
  void* const outputChanges = data.outputParameterChanges;
  plugin::AutomationParameterProcessor* const automation = automation_;
  std::ptrdiff_t last = 0;
  const process::ParameterChange* first = changes.data();
  const process::ParameterChange* const end = first + changes.size();
  while (first != end) {
    const int32_t offset = first->SampleOffset;
    const process::ParameterChange* next = first + 1;
    while (next != end && next->SampleOffset == offset) ++next;
    const std::ptrdiff_t until = std::min<std::ptrdiff_t>(offset, samples);
    if (last < until) {
      subBlock(last, until);
      last = until;
    }
    if (tracing) {
      for (const process::ParameterChange* change = first; change != next; ++change) {
        owner_.traceHostCall("IAudioProcessor.process.parameter", change->ParamID,
                             change->SampleOffset, 0, change->Value);
      }
    }
    applyGroup(context, first, next, selects, automation, outputChanges);
    first = next;
  }
  if (last < samples) subBlock(last, samples);
  if (marks != nullptr) processWhole(resources, data);
}

void audioPath::processWhole(processingResources& resources, const vst3::ProcessData& data) {
  process::Context& context = *resources.context;
  publishInputEvents(context, resources.blockEvents, 0, blockLength(data));
  if (subBlocks_ != nullptr && context.HasParameterChanges()) {
    subBlocks_->ProcessSubBlocks(context);
  } else {
    processor_.ProcessAudio(context);
  }
  sendOutputEvents(context, resources.outputEvents, resources.noteOutputBus, data.outputEvents, 0);
}

void audioPath::processChunk(processingResources& resources, const vst3::ProcessData& data,
                             std::ptrdiff_t start, std::ptrdiff_t end) {
  process::Context& context = *resources.context;
  const std::ptrdiff_t blockSamples = context.NumSamples();
  context.SetNumSamples(end - start);
  sliceChannels(resources, start, end);
  // Swapping keeps both the block's lists and the sub-block's lists without copying either.
  if (context.Buses) {
    std::swap(context.Buses->InputBuses, resources.chunkInputBuses);
    std::swap(context.Buses->OutputBuses, resources.chunkOutputBuses);
  }
  std::swap(context.Input, resources.chunkInput);
  std::swap(context.Output, resources.chunkOutput);
  publishInputEvents(context, resources.blockEvents, start, end);

  const process::TransportInfo blockTransport = context.Transport;
  if (start > 0 && context.Transport.IsPlaying) {
    process::TransportInfo& transport = context.Transport;
    transport.ProjectTimeSamples += start;
    if (transport.HasContinuousTime) transport.ContinuousTimeSamples += start;
    if (transport.HasMusicalTime) {
      const double samplesPerBeat = transport.GetSamplesPerBeat(context.SampleRate);
      if (samplesPerBeat > 0) {
        transport.ProjectTimeMusic += static_cast<double>(start) / samplesPerBeat;
      }
    }
  }

  processor_.ProcessAudio(context);
  sendOutputEvents(context, resources.outputEvents, resources.noteOutputBus, data.outputEvents,
                   start);

  context.Transport = blockTransport;
  if (context.Buses) {
    std::swap(context.Buses->InputBuses, resources.chunkInputBuses);
    std::swap(context.Buses->OutputBuses, resources.chunkOutputBuses);
  }
  std::swap(context.Input, resources.chunkInput);
  std::swap(context.Output, resources.chunkOutput);
  context.SetNumSamples(blockSamples);
}

void audioPath::sliceChannels(processingResources& resources, std::ptrdiff_t start,
                              std::ptrdiff_t end) {
  process::Context& context = *resources.context;
  if (context.Buses) {
    sliceViews(context.Buses->InputBuses, resources.chunkInputBuses, resources.chunkInput, start,
               end);
    sliceViews(context.Buses->OutputBuses, resources.chunkOutputBuses, resources.chunkOutput, start,
               end);
  } else {
    sliceFlat(context.Input, resources.chunkInput, start, end);
    sliceFlat(context.Output, resources.chunkOutput, start, end);
  }
}

}  // namespace corvan::bridge
