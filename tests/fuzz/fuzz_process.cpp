// process with fuzzed blocks: any setup the plug-in accepts, then blocks of any size up to the
// setup's maximum and some longer, with input samples that are not finite or absurdly large,
// parameter-change queues (any id, offset and value, NaN included, and point counts that claim
// far more than the queue holds), input events, buses whose shape differs from the layout, and
// missing channel pointers. Every channel buffer is a heap block of exactly the block's length,
// so a write outside the given buffers is caught; every output sample must be finite, a queue
// may be read only as far as the block reaches, and a refused block must write nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "fuzz_instance.h"
#include "support/host/fake_events.h"

namespace {

using corvan::fuzz::require;
namespace vst3 = corvan::vst3;

constexpr int32_t kLargestFuzzedBlock = 4096;
constexpr float kOutputMarker = 7.0f;

// Mostly 16-bit audio; now and then what a faulty plug-in upstream sends instead.
float pickSample(FuzzedDataProvider& input) {
  const float audio = static_cast<float>(input.ConsumeIntegral<int16_t>()) / 32768.0f;
  if (input.ConsumeIntegralInRange(0, 63) != 0) return audio;
  switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
      return std::numeric_limits<float>::quiet_NaN();
    case 1:
      return std::numeric_limits<float>::infinity();
    case 2:
      return -std::numeric_limits<float>::infinity();
    case 3:
      return input.ConsumeBool() ? 3e38f : -3e38f;
    default:
      return std::bit_cast<float>(input.ConsumeIntegral<uint32_t>());
  }
}

// One direction's buses, each with its own channel blocks.
struct Buses {
  std::vector<std::vector<std::unique_ptr<float[]>>> channels;
  std::vector<std::vector<float*>> pointers;
  std::vector<vst3::AudioBusBuffers> records;

  void build(FuzzedDataProvider& input, int32_t samples, bool fill) {
    // Outputs start as the marker, so that a refused block that wrote anything is seen.
    const int busCount = input.ConsumeIntegralInRange(0, 2);
    channels.resize(static_cast<size_t>(busCount));
    pointers.resize(static_cast<size_t>(busCount));
    records.assign(static_cast<size_t>(busCount), vst3::AudioBusBuffers{});
    for (size_t bus = 0; bus < channels.size(); ++bus) {
      // Mostly the stereo layout; sometimes a shape the layout does not have.
      const int count = input.ConsumeBool() ? 2 : input.ConsumeIntegralInRange(0, 3);
      for (int channel = 0; channel < count; ++channel) {
        auto block = std::make_unique<float[]>(static_cast<size_t>(samples));
        for (int32_t i = 0; i < samples; ++i) {
          block[static_cast<size_t>(i)] = fill ? pickSample(input) : kOutputMarker;
        }
        const bool missing = input.ConsumeIntegralInRange(0, 15) == 0;
        pointers[bus].push_back(missing ? nullptr : block.get());
        channels[bus].push_back(std::move(block));
      }
      records[bus].numChannels = count;
      records[bus].channelBuffers32 =
          input.ConsumeIntegralInRange(0, 31) == 0 ? nullptr : pointers[bus].data();
    }
  }
  vst3::AudioBusBuffers* data() { return records.empty() ? nullptr : records.data(); }
  int32_t count() const { return static_cast<int32_t>(records.size()); }
};

double pickValue(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return std::numeric_limits<double>::quiet_NaN();
    case 1:
      return input.ConsumeBool() ? std::numeric_limits<double>::infinity() : -2.5;
    case 2:
      return std::bit_cast<double>(input.ConsumeIntegral<uint64_t>());
    default:
      return input.ConsumeProbability<double>();
  }
}

// Adds fuzzed queues; those that claim more points than they hold are added to `claiming`.
void addChanges(FuzzedDataProvider& input, corvan::testing::FakeParameterChanges& changes,
                int32_t samples, std::vector<corvan::testing::FakeParamValueQueue*>& claiming) {
  const int queues = input.ConsumeIntegralInRange(0, 4);
  for (int queue = 0; queue < queues; ++queue) {
    const int choice = input.ConsumeIntegralInRange(0, 4);
    const auto id =
        choice < 4 ? static_cast<vst3::ParamID>(choice) : input.ConsumeIntegral<vst3::ParamID>();
    std::vector<std::pair<int32_t, double>> points;
    const int count = input.ConsumeIntegralInRange(0, 6);
    for (int point = 0; point < count; ++point) {
      const int32_t offset = input.ConsumeBool()
                                 ? input.ConsumeIntegralInRange<int32_t>(-2, samples + 2)
                                 : input.ConsumeIntegral<int32_t>();
      points.emplace_back(offset, pickValue(input));
    }
    corvan::testing::FakeParamValueQueue& added = changes.add(id, std::move(points));
    if (input.ConsumeIntegralInRange(0, 15) == 0) added.pointAnswer = vst3::kResultFalse;
    if (count > 0 && input.ConsumeIntegralInRange(0, 7) == 0) {
      added.claimedPoints = input.ConsumeBool()
                                ? std::numeric_limits<int32_t>::max()
                                : input.ConsumeIntegralInRange<int32_t>(count, 1 << 24);
      claiming.push_back(&added);
    }
  }
}

void addEvents(FuzzedDataProvider& input, corvan::testing::FakeEventList& events, int32_t samples) {
  const int count = input.ConsumeIntegralInRange(0, 6);
  for (int index = 0; index < count; ++index) {
    vst3::Event event{};
    event.busIndex = input.ConsumeIntegralInRange(-1, 1);
    event.sampleOffset = input.ConsumeIntegralInRange<int32_t>(-2, samples + 2);
    // Only the kinds whose records hold no pointers; a host's pointers are its own.
    constexpr uint16_t kinds[] = {vst3::Event::kNoteOnEvent, vst3::Event::kNoteOffEvent,
                                  vst3::Event::kPolyPressureEvent,
                                  vst3::Event::kLegacyMIDICCOutEvent, 42};
    event.type = kinds[input.ConsumeIntegralInRange<size_t>(0, std::size(kinds) - 1)];
    event.noteOn.channel = input.ConsumeIntegral<int16_t>();
    event.noteOn.pitch = input.ConsumeIntegral<int16_t>();
    event.noteOn.tuning = static_cast<float>(input.ConsumeIntegral<int8_t>());
    event.noteOn.velocity = input.ConsumeFloatingPoint<float>();
    event.noteOn.noteId = input.ConsumeIntegral<int32_t>();
    events.events.push_back(event);
  }
}

// A block of 64-bit samples, which no accepted setup has: refused, its stereo output untouched.
void processDoubles(vst3::IAudioProcessor* processor, int32_t samples) {
  std::vector<std::unique_ptr<double[]>> channels;
  std::vector<double*> pointers;
  for (int channel = 0; channel < 2; ++channel) {
    channels.push_back(std::make_unique<double[]>(static_cast<size_t>(samples)));
    for (int32_t i = 0; i < samples; ++i) channels.back()[static_cast<size_t>(i)] = kOutputMarker;
    pointers.push_back(channels.back().get());
  }
  vst3::AudioBusBuffers output{};
  output.numChannels = 2;
  output.channelBuffers64 = pointers.data();
  vst3::ProcessData block{};
  block.symbolicSampleSize = vst3::kSample64;
  block.numSamples = samples;
  block.numOutputs = 1;
  block.outputs = &output;
  require(processor->vtbl->process(processor, &block) == vst3::kResultFalse,
          "a 64-bit block was not refused");
  for (const auto& channel : channels) {
    for (int32_t i = 0; i < samples; ++i) {
      require(channel[static_cast<size_t>(i)] == kOutputMarker,
              "a refused 64-bit block wrote its output");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  corvan::fuzz::Instance instance;
  vst3::IAudioProcessor* processor = instance.processor;
  constexpr double rates[] = {44100, 48000, 96000, 192000, 8000, 22050};
  vst3::ProcessSetup setup{input.ConsumeIntegralInRange(0, 2), vst3::kSample32,
                           input.ConsumeIntegralInRange(1, kLargestFuzzedBlock),
                           rates[input.ConsumeIntegralInRange<size_t>(0, std::size(rates) - 1)]};
  require(processor->vtbl->setupProcessing(processor, &setup) == vst3::kResultOk, "setup");
  require(instance.component->vtbl->setActive(instance.component, 1) == vst3::kResultOk,
          "setActive");
  require(processor->vtbl->setProcessing(processor, 1) == vst3::kResultOk, "setProcessing");

  int blocks = input.ConsumeIntegralInRange(1, 8);
  while (blocks-- > 0 && input.remaining_bytes() > 0) {
    // Now and then a block longer than the setup allows: refused, with nothing written.
    const bool tooLong = input.ConsumeIntegralInRange(0, 15) == 0;
    const int32_t samples = tooLong ? input.ConsumeIntegralInRange(setup.maxSamplesPerBlock + 1,
                                                                   2 * setup.maxSamplesPerBlock + 1)
                                    : input.ConsumeIntegralInRange(0, setup.maxSamplesPerBlock);
    if (input.ConsumeIntegralInRange(0, 15) == 0) {
      processDoubles(processor, samples);
      continue;
    }
    Buses inputs;
    Buses outputs;
    inputs.build(input, samples, true);
    outputs.build(input, samples, false);
    corvan::testing::FakeParameterChanges changes;
    std::vector<corvan::testing::FakeParamValueQueue*> claiming;
    addChanges(input, changes, samples, claiming);
    corvan::testing::FakeEventList events;
    addEvents(input, events, samples);
    corvan::testing::FakeEventList outputEvents;

    vst3::ProcessData block{};
    block.processMode = setup.processMode;
    block.symbolicSampleSize = vst3::kSample32;
    block.numSamples = samples;
    block.numInputs = inputs.count();
    block.numOutputs = outputs.count();
    block.inputs = inputs.data();
    block.outputs = outputs.data();
    block.inputParameterChanges = input.ConsumeBool() ? changes.changes() : nullptr;
    block.inputEvents = input.ConsumeBool() ? events.list() : nullptr;
    block.outputEvents = outputEvents.list();
    const vst3::tresult result = processor->vtbl->process(processor, &block);
    require(result == (tooLong ? vst3::kResultFalse : vst3::kResultOk), "process result");
    for (const auto& bus : outputs.channels) {
      for (const auto& channel : bus) {
        for (int32_t i = 0; i < samples; ++i) {
          const float out = channel[static_cast<size_t>(i)];
          require(std::isfinite(out), "an output sample not finite");
          require(!tooLong || out == kOutputMarker, "a refused block wrote its output");
        }
      }
    }
    for (const corvan::testing::FakeParamValueQueue* queue : claiming) {
      require(queue->reads <= static_cast<int64_t>(samples) + 1,
              "a queue was read past what the block reaches");
    }
  }
  processor->vtbl->setProcessing(processor, 0);
  instance.component->vtbl->setActive(instance.component, 0);
  return 0;
}
