// The process context: sizes, the parameter-change store and the channel operations.
#include "framework/process/context.h"

#include <algorithm>

namespace corvan::process {

namespace {

// A block size of 64 gives 128 entries, 512 gives 512 and 100000 gives 16384. A negative size also
// ends at 128, so the cast never sees a negative number.
size_t changeStoreLength(int32_t maxBlockSize) {
  return static_cast<size_t>(std::clamp(maxBlockSize, minParameterChanges, maxParameterChanges));
}

void copyChannel(std::span<const float> from, std::span<float> to) {
  const size_t count = std::min(from.size(), to.size());
  // Input and output may be the same host buffer; copy_n of overlapping identical ranges is
  // avoided because it would be a self-copy.
  if (count > 0 && from.data() != to.data()) std::copy_n(from.data(), count, to.data());
}

void passThroughChannels(const std::vector<std::span<float>>& inputs,
                         const std::vector<std::span<float>>& outputs) {
  for (size_t channel = 0; channel < outputs.size(); ++channel) {
    std::span<float> out = outputs[channel];
    size_t copied = 0;
    if (channel < inputs.size()) {
      copyChannel(inputs[channel], out);
      copied = std::min(inputs[channel].size(), out.size());
    }
    // Starts at the first sample that was not copied: with 256 input and 512 output samples, 256
    // to 511 are zeroed. Without an input channel, copied is still 0 and the whole output is
    // silenced.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(copied), out.end(), 0.0f);
  }
}

int32_t channelCount(const std::vector<BusBuffers>& buses, int32_t bus) {
  // The sign is tested before the cast, because a negative index would become a huge size_t.
  if (bus < 0 || static_cast<size_t>(bus) >= buses.size()) return 0;
  return static_cast<int32_t>(buses[static_cast<size_t>(bus)].Channels.size());
}

std::span<float> channelAt(const std::vector<BusBuffers>& buses, int32_t bus, int32_t channel) {
  // For an unknown bus channelCount returns 0, so every channel number fails here and the bus list
  // is not indexed.
  if (channel < 0 || channel >= channelCount(buses, bus)) return {};
  return buses[static_cast<size_t>(bus)].Channels[static_cast<size_t>(channel)];
}

}  // namespace

int32_t MultiBusContext::InputChannelCount(int32_t bus) const {
  return channelCount(InputBuses, bus);
}

int32_t MultiBusContext::OutputChannelCount(int32_t bus) const {
  return channelCount(OutputBuses, bus);
}

std::span<float> MultiBusContext::InputChannel(int32_t bus, int32_t channel) const {
  return channelAt(InputBuses, bus, channel);
}

std::span<float> MultiBusContext::OutputChannel(int32_t bus, int32_t channel) const {
  return channelAt(OutputBuses, bus, channel);
}

Context::Context(int32_t maxBlockSize, std::shared_ptr<param::Registry> registry)
    : Context(maxBlockSize, registry.get()) {
  // Runs after the delegated constructor has finished, so the parameter still owns the registry
  // while its entries are collected.
  paramsOwner = std::move(registry);
}

// A negative block size leaves the two audio buffers empty, while the change store still gets its
// minimum length.
Context::Context(int32_t maxBlockSize, param::Registry* registry)
    : workBuffer(static_cast<size_t>(std::max(0, maxBlockSize))),
      tempBuffer(static_cast<size_t>(std::max(0, maxBlockSize))),
      params(registry),
      paramChanges(changeStoreLength(maxBlockSize)),
      sortScratch(changeStoreLength(maxBlockSize)) {
  // With this capacity, InputFrame and OutputFrame can resize up to 32 channels without
  // allocating.
  sampleIn.reserve(maxScratchChannels);
  sampleOut.reserve(maxScratchChannels);
  eventScratch.reserve(eventScratchCapacity);
  dispatchScratch.reserve(eventScratchCapacity);
  if (params != nullptr) {
    for (const std::shared_ptr<param::Parameter>& parameter : params->All()) {
      knownParameters.emplace_back(parameter->ID, parameter.get());
    }
    // Pairs sort by ID first. Both the binary search in searchParameter and the position shortcut
    // in FindParameter depend on this order.
    std::sort(knownParameters.begin(), knownParameters.end());
  }
}

// Reached from FindParameter when the ID is not its own position. With IDs 10, 20 and 30, a search
// for 20 stops at its entry; a search for 25 stops at 30, fails the equality test and goes on to
// the registry.
param::Parameter* Context::searchParameter(uint32_t id) const {
  const auto found = std::lower_bound(knownParameters.begin(), knownParameters.end(), id,
                                      [](const std::pair<uint32_t, param::Parameter*>& known,
                                         uint32_t wanted) { return known.first < wanted; });
  if (found != knownParameters.end() && found->first == id) return found->second;
  return params != nullptr ? params->Get(id) : nullptr;
}

std::shared_ptr<Context> NewContext(int32_t maxBlockSize, std::shared_ptr<param::Registry> params) {
  return std::make_shared<Context>(maxBlockSize, std::move(params));
}

std::unique_ptr<MultiBusContext> NewMultiBusContext(Context& context) {
  return std::make_unique<MultiBusContext>(context);
}

std::ptrdiff_t Context::channelSamples() const {
  // Only the first channel of each list is consulted; an empty first input channel falls through
  // to the output.
  if (!Input.empty() && !Input.front().empty()) {
    return static_cast<std::ptrdiff_t>(Input.front().size());
  }
  if (!Output.empty()) return static_cast<std::ptrdiff_t>(Output.front().size());
  return 0;
}

// Called by AddParameterChange once changeCount has reached the store's length. The scan runs
// backwards, so it meets the most recently stored change of this parameter first. The overwritten
// entry keeps its slot, so the store may be out of offset order until SortParameterChanges runs.
void Context::addToFullStore(uint32_t paramID, double value, int32_t sampleOffset) {
  // Full: keep the parameter's automation current by overwriting its latest change.
  for (size_t i = changeCount; i-- > 0;) {
    if (paramChanges[i].ParamID == paramID) {
      paramChanges[i].Value = value;
      paramChanges[i].SampleOffset = sampleOffset;
      ++coalescedCount;
      return;
    }
  }
  // The parameter has no entry to overwrite, and replacing another parameter's change would lose
  // that one instead.
  ++droppedCount;
}

void Context::sortStoredChanges() {
  const auto earlier = [](const ParameterChange& a, const ParameterChange& b) {
    return a.SampleOffset < b.SampleOffset;
  };
  // Hosts usually send one parameter's points in order: then the store is sorted already.
  if (std::is_sorted(paramChanges.data(), paramChanges.data() + changeCount, earlier)) return;
  // Bottom-up merge sort between the store and its scratch twin: stable, O(n log n) and
  // allocation-free, where std::stable_sort would ask for a buffer on the audio thread.
  ParameterChange* from = paramChanges.data();
  ParameterChange* to = sortScratch.data();
  // Each pass merges neighbouring sorted runs of width entries into runs twice as long. Five
  // changes take passes with width 1, 2 and 4; in the first, the fifth entry has no partner, so
  // middle and right are both clamped to 5 and it is merged with an empty run, which just copies
  // it.
  for (size_t width = 1; width < changeCount; width *= 2) {
    for (size_t left = 0; left < changeCount; left += 2 * width) {
      const size_t middle = std::min(left + width, changeCount);
      const size_t right = std::min(left + 2 * width, changeCount);
      // On equal offsets std::merge takes from the left run first, which keeps the arrival order.
      std::merge(from + left, from + middle, from + middle, from + right, to + left, earlier);
    }
    std::swap(from, to);
  }
  // After an odd number of passes, such as the three for five changes, the result lies in
  // sortScratch and must go back, because GetParameterChanges reads paramChanges.
  if (from != paramChanges.data()) std::copy_n(from, changeCount, paramChanges.data());
}

void Context::Clear() {
  for (std::span<float> channel : Output) std::fill(channel.begin(), channel.end(), 0.0f);
}

std::span<const float> Context::InputFrame(size_t index) {
  // The returned span views this scratch, so the next call overwrites the frame.
  sampleIn.resize(std::min(Input.size(), maxScratchChannels));
  for (size_t channel = 0; channel < sampleIn.size(); ++channel) {
    const std::span<float> samples = Input[channel];
    sampleIn[channel] = index < samples.size() ? samples[index] : 0.0f;
  }
  return sampleIn;
}

std::span<float> Context::OutputFrame() {
  sampleOut.assign(std::min(Output.size(), maxScratchChannels), 0.0f);
  return sampleOut;
}

void Context::WriteOutputFrame(size_t index) {
  // With more than 32 output channels the scratch is the shorter side, and the channels beyond it
  // are left untouched.
  const size_t channels = std::min(sampleOut.size(), Output.size());
  for (size_t channel = 0; channel < channels; ++channel) {
    if (index < Output[channel].size()) Output[channel][index] = sampleOut[channel];
  }
}

void Context::CopyInputToOutput() {
  const size_t shared = std::min(Input.size(), Output.size());
  for (size_t channel = 0; channel < shared; ++channel) {
    copyChannel(Input[channel], Output[channel]);
  }
}

void Context::PassThrough() { passThroughChannels(Input, Output); }

void Context::PassThroughAll() {
  if (!Buses) {
    PassThrough();
    return;
  }
  // The output buses drive the loop: an output bus without an input bus of the same index gets the
  // empty list and is silenced, and surplus input buses are ignored.
  for (size_t bus = 0; bus < Buses->OutputBuses.size(); ++bus) {
    static const std::vector<std::span<float>> kNoChannels;
    const std::vector<std::span<float>>& inputs =
        bus < Buses->InputBuses.size() ? Buses->InputBuses[bus].Channels : kNoChannels;
    passThroughChannels(inputs, Buses->OutputBuses[bus].Channels);
  }
}

}  // namespace corvan::process
