// The reverb processor: set-up, the per-block engine run, the tail and the component state.
#include "tovra/product/reverb_processor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "errors/check.h"
#include "errors/format.h"
#include "framework/bus/configuration.h"
#include "framework/param/builder.h"
#include "framework/param/registry.h"
#include "framework/process/context.h"
#include "tovra/product/reverb_parameters.h"

namespace tovra::product {

using reverb::f32;
using reverb::f64;

processor::processor(bool retainedClass)
    : base(corvan::bus::EffectStereo()), retained(retainedClass) {
  // A quiet NaN with every bit set: parameters never hold a NaN, so the first call derives all.
  derivedFrom.fill(~uint64_t{0});
  controls[t60ID] = corvan::param::New(t60ID, "T60")
                        .Range(10, 5000)
                        .Default(500)
                        .Unit("ms")
                        .Formatter(formatValue, nullptr)
                        .Build();
  controls[mixID] = corvan::param::New(mixID, "Mix")
                        .Range(0, 100)
                        .Default(30)
                        .Unit("%")
                        .Formatter(formatValue, nullptr)
                        .Build();
  std::vector<corvan::param::ChoiceOption> options;
  for (const reverb::AlgorithmDescriptor& row : reverb::kAlgorithms) {
    options.push_back({static_cast<double>(row.algorithm), row.name, {}});
  }
  controls[algorithmID] =
      corvan::param::Choice(algorithmID, "Algorithm", options).Default(0).Build();
  // The declarations above are fixed; a registry that refuses them is a programming error.
  const corvan::Error added = base.GetParameters()->Add({controls.begin(), controls.end()});
  CORVAN_CHECK(!added);

  bank = programbank::New(
      {controls.begin(), controls.end()}, kProgramCount, [this](int32_t program, int32_t control) {
        return controls[static_cast<size_t>(control)]->Normalize(
            factoryValues[static_cast<size_t>(program)][static_cast<size_t>(control)]);
      });
}

std::unique_ptr<processor> newProcessor(bool retained) {
  return std::make_unique<processor>(retained);
}

corvan::Error processor::Initialize(double sampleRate, int32_t maxBlockSize) {
  if (!(sampleRate >= kMinimumSampleRate && sampleRate <= kMaximumSampleRate)) {
    return corvan::Errorf("Tovra Reverb: unsupported sample rate %g", sampleRate);
  }
  if (corvan::Error err = base.Initialize(sampleRate, maxBlockSize)) return err;
  bank->BindSelector(base.GetParameters()->Get(programID));
  dsp.setRate(f64(f32(sampleRate)));
  return {};
}

// Inlined into both callers: on a one-frame block the call itself would cost a tenth of the
// processor's share of the frame.
[[gnu::always_inline]] inline const processor::settings& processor::currentSettings() noexcept {
  // Each value is taken as a 32-bit float, scaled in 64 bits by the decimal constant and
  // rounded to 32 bits once: the literal order of the conversions, kept so that automation
  // lands on the same engine values everywhere.
  const double t60 = controls[t60ID]->GetNormalized();
  const double mix = controls[mixID]->GetNormalized();
  const double algorithm = controls[algorithmID]->GetNormalized();
  if (std::bit_cast<uint64_t>(t60) != derivedFrom[t60ID]) {
    derivedFrom[t60ID] = std::bit_cast<uint64_t>(t60);
    current.t60 = f32(f64(f32(controls[t60ID]->Denormalize(t60))) * 0.001);
  }
  if (std::bit_cast<uint64_t>(mix) != derivedFrom[mixID]) {
    derivedFrom[mixID] = std::bit_cast<uint64_t>(mix);
    current.mix = f32(f64(f32(controls[mixID]->Denormalize(mix))) * 0.01);
  }
  if (std::bit_cast<uint64_t>(algorithm) != derivedFrom[algorithmID]) {
    derivedFrom[algorithmID] = std::bit_cast<uint64_t>(algorithm);
    current.algorithm = algorithmAt(algorithm);
  }
  return current;
}

namespace {

// The engine has delay lines and the context a stereo pair on both sides.
bool canRender(const reverb::reverbDSP& dsp, const corvan::process::Context& context) {
  return dsp.rate != 0 && context.NumInputChannels() >= 2 && context.NumOutputChannels() >= 2;
}

}  // namespace

size_t processor::stereoLength(const corvan::process::Context& context) noexcept {
  const size_t inputs = std::min(context.Input[0].size(), context.Input[1].size());
  const size_t outputs = std::min(context.Output[0].size(), context.Output[1].size());
  return std::min(std::min(inputs, outputs), static_cast<size_t>(std::numeric_limits<int>::max()));
}

void processor::render(corvan::process::Context& context, size_t count, std::ptrdiff_t from,
                       std::ptrdiff_t to, float t60, reverb::Algorithm algorithm,
                       const reverb::MixRun& mixes) noexcept {
  dsp.setT60(t60);
  const auto first = static_cast<size_t>(from);
  const size_t last = std::min(count, static_cast<size_t>(to));
  if (first >= last) return;
  const int n = static_cast<int>(last - first);
  const float* inLeft = context.Input[0].data();
  const float* inRight = context.Input[1].data();
  float* outLeft = context.Output[0].data();
  float* outRight = context.Output[1].data();
  // The block engine allows an output to be its own channel's input; a host that crosses the
  // channels (left out on right in) gets the per-sample path, which reads before it writes.
  const bool crossed = outLeft == inRight || outRight == inLeft;
  inLeft += first;
  inRight += first;
  outLeft += first;
  outRight += first;
  if (crossed) {
    dsp.processSamples(algorithm, inLeft, inRight, outLeft, outRight, n, mixes);
  } else {
    dsp.process(algorithm, inLeft, inRight, outLeft, outRight, n, mixes);
  }
}

void processor::clearBeyond(corvan::process::Context& context, size_t count) noexcept {
  // Nearly always nothing is left over; the checks keep the sub-block path free of calls.
  const std::span<float> outLeft = context.Output[0];
  const std::span<float> outRight = context.Output[1];
  if (outLeft.size() > count)
    std::fill(outLeft.begin() + static_cast<std::ptrdiff_t>(count), outLeft.end(), 0.0f);
  if (outRight.size() > count)
    std::fill(outRight.begin() + static_cast<std::ptrdiff_t>(count), outRight.end(), 0.0f);
  for (size_t channel = 2; channel < context.Output.size(); ++channel) {
    std::fill(context.Output[channel].begin(), context.Output[channel].end(), 0.0f);
  }
}

// Exactly one frame on each side of a stereo pair and no further output channel: the host's
// smallest block, where nothing is left over to clear. Checked before any other work.
[[gnu::always_inline]] inline bool processor::isOneFrame(
    const corvan::process::Context& context) noexcept {
  const auto& in = context.Input;
  const auto& out = context.Output;
  return out.size() == 2 && out[0].size() == 1 && out[1].size() == 1 && in.size() >= 2 &&
         !in[0].empty() && !in[1].empty();
}

void processor::ProcessAudio(corvan::process::Context& context) {
  if (!isOneFrame(context) || dsp.rate == 0) {
    processBlock(context);
    return;
  }
  // The step itself. It reads both inputs before either output is written.
  const settings& now = currentSettings();
  dsp.setT60(now.t60);
  const reverb::Frame frame =
      dsp.sample(now.algorithm, context.Input[0][0], context.Input[1][0], now.mix);
  context.Output[0][0] = frame.left;
  context.Output[1][0] = frame.right;
}

void processor::processBlock(corvan::process::Context& context) noexcept {
  if (!canRender(dsp, context)) {
    context.Clear();
    return;
  }
  const settings now = currentSettings();
  const size_t count = stereoLength(context);
  const reverb::MixSegment whole{0, now.mix};
  render(context, count, 0, static_cast<std::ptrdiff_t>(count), now.t60, now.algorithm,
         reverb::MixRun{&whole, 1, 0});
  clearBeyond(context, count);
}

void processor::BeginSubBlock(corvan::process::Context& context, std::ptrdiff_t start) noexcept {
  const settings& now = currentSettings();
  const int count = runMixCount;
  // Nearly every automation point is one of Mix inside the open run: it costs a comparison
  // and at most one stored segment, and the call keeps to the registers it is given.
  if (count > 0 && count < kRunMixes && now.t60 == runT60 && now.algorithm == runAlgorithm) {
    // An equal mix gives the same samples as the one before: no new segment.
    if (now.mix != runMixes[static_cast<size_t>(count - 1)].mix) {
      runMixes[static_cast<size_t>(count)] = {static_cast<int>(start - runStart), now.mix};
      runMixCount = count + 1;
    }
    return;
  }
  beginRun(context, start, now);
}

void processor::beginRun(corvan::process::Context& context, std::ptrdiff_t start,
                         const settings& now) noexcept {
  if (runMixCount > 0) flushRun(context, start);
  runStart = start;
  runT60 = now.t60;
  runAlgorithm = now.algorithm;
  runMixes[0] = {0, now.mix};
  runMixCount = 1;
}

void processor::flushRun(corvan::process::Context& context, std::ptrdiff_t end) noexcept {
  if (canRender(dsp, context)) {
    render(context, stereoLength(context), runStart, end, runT60, runAlgorithm,
           reverb::MixRun{runMixes.data(), runMixCount, 0});
  }
  runMixCount = 0;
}

void processor::ProcessSubBlocks(corvan::process::Context& context) {
  if (runMixCount == 0) return;
  if (!canRender(dsp, context)) {
    runMixCount = 0;
    context.Clear();
    return;
  }
  flushRun(context, context.NumSamples());
  clearBeyond(context, stereoLength(context));
}

int32_t processor::GetTailSamples() {
  return reverbTailSamples(controls[t60ID]->GetPlain(),
                           algorithmAt(controls[algorithmID]->GetNormalized()), base.SampleRate());
}

corvan::plugin::FactoryProgramList processor::FactoryPrograms() {
  corvan::plugin::FactoryProgramList list;
  list.ID = kProgramListID;
  list.Name = kProgramListName;
  list.ParameterID = programID;
  list.Names.assign(kProgramNames.begin(), kProgramNames.end());
  list.DefaultIndex = 0;
  return list;
}

corvan::Error processor::ApplyFactoryProgram(int32_t index) {
  bank->Select(index);
  return {};
}

corvan::Error processor::LoadCustomState(corvan::ByteReader& reader) { return bank->Load(reader); }

corvan::Error processor::SaveCustomState(corvan::ByteWriter& writer) { return bank->Save(writer); }

int32_t reverbTailSamples(double t60Milliseconds, reverb::Algorithm algorithm, double sampleRate) {
  if (!(sampleRate > 0) || !std::isfinite(t60Milliseconds)) return 0;
  const int longest = reverb::longestDelay(algorithm, sampleRate);
  const double decay = std::ceil(std::max(t60Milliseconds, 0.0) * 0.001 * sampleRate);
  return static_cast<int32_t>(
      std::min(decay + longest, double{std::numeric_limits<int32_t>::max()}));
}

}  // namespace tovra::product
