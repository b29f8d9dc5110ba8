#include "tovra/product/reverb_processor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "errors/check.h"
#include "errors/format.h"
#include "framework/bus/configuration.h"
#include "framework/param/builder.h"
#include "framework/param/registry.h"
#include "framework/process/context.h"
#include "tovra/product/reverb_parameters.h"
#include "tovra/reverb/lengths.h"

namespace tovra::product {

using reverb::f32;
using reverb::f64;

processor::processor(bool retainedClass)
    : base(corvan::bus::EffectStereo()), retained(retainedClass) {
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
  for (size_t i = 0; i < kAlgorithmNames.size(); ++i) {
    options.push_back({static_cast<double>(i), kAlgorithmNames[i], {}});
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

void processor::ProcessAudio(corvan::process::Context& context) {
  if (dsp.rate == 0 || context.NumInputChannels() < 2 || context.NumOutputChannels() < 2) {
    context.Clear();
    return;
  }
  // Each value is taken as a 32-bit float, scaled in 64 bits by the decimal constant and
  // rounded to 32 bits once: the literal order of the conversions, kept so that automation
  // lands on the same engine values everywhere.
  const float t60 = f32(f64(f32(controls[t60ID]->GetPlain())) * 0.001);
  const float mix = f32(f64(f32(controls[mixID]->GetPlain())) * 0.01);
  const int algorithm = algorithmAt(controls[algorithmID]->GetNormalized());
  dsp.setT60(t60);

  const std::span<float> inLeft = context.Input[0];
  const std::span<float> inRight = context.Input[1];
  const std::span<float> outLeft = context.Output[0];
  const std::span<float> outRight = context.Output[1];
  const size_t count = std::min({inLeft.size(), inRight.size(), outLeft.size(), outRight.size(),
                                 static_cast<size_t>(std::numeric_limits<int>::max())});
  const int n = static_cast<int>(count);
  // The block engine allows an output to be its own channel's input; a host that crosses the
  // channels (left out on right in) gets the per-sample path, which reads before it writes.
  const bool crossed = outLeft.data() == inRight.data() || outRight.data() == inLeft.data();
  if (crossed) {
    for (size_t i = 0; i < count; ++i) {
      const reverb::Frame frame = dsp.sample(algorithm, inLeft[i], inRight[i], mix);
      outLeft[i] = frame.left;
      outRight[i] = frame.right;
    }
  } else {
    dsp.process(algorithm, inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), n, mix);
  }
  // Nearly always nothing is left over; the checks keep the sub-block path free of calls.
  if (outLeft.size() > count)
    std::fill(outLeft.begin() + static_cast<std::ptrdiff_t>(count), outLeft.end(), 0.0f);
  if (outRight.size() > count)
    std::fill(outRight.begin() + static_cast<std::ptrdiff_t>(count), outRight.end(), 0.0f);
  for (size_t channel = 2; channel < context.Output.size(); ++channel) {
    std::fill(context.Output[channel].begin(), context.Output[channel].end(), 0.0f);
  }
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

namespace {

template <size_t N>
int longestOf(const std::array<int, N>& table, int (*scale)(int, double), double rate) {
  int longest = 0;
  for (int length : table) longest = std::max(longest, scale(length, rate));
  return longest;
}

int networkLongest(double rate) {
  return std::max(longestOf(reverb::kNetworkCombLengths, reverb::networkLength, rate),
                  longestOf(reverb::kNetworkAllpassLengths, reverb::networkLength, rate));
}
int jcLongest(double rate) {
  return std::max({longestOf(reverb::kJcCombLengths, reverb::jcLength, rate),
                   longestOf(reverb::kJcAllpassLengths, reverb::jcLength, rate),
                   longestOf(reverb::kJcOutputLengths, reverb::jcLength, rate)});
}
int prcLongest(double rate) {
  return std::max(longestOf(reverb::kPrcCombLengths, reverb::prcLength, rate),
                  longestOf(reverb::kPrcAllpassLengths, reverb::prcLength, rate));
}

}  // namespace

int32_t reverbTailSamples(double t60Milliseconds, int algorithm, double sampleRate) {
  if (!(sampleRate > 0) || !std::isfinite(t60Milliseconds)) return 0;
  int longest = 0;
  switch (algorithm) {
    case 0:
      longest = networkLongest(sampleRate);
      break;
    case 1:
      longest = jcLongest(sampleRate);
      break;
    case 2:
      longest = prcLongest(sampleRate);
      break;
    case 3:
      longest = std::max(jcLongest(sampleRate), networkLongest(sampleRate));
      break;
    case 4:
      longest = std::max(jcLongest(sampleRate), prcLongest(sampleRate));
      break;
    default:
      break;
  }
  const double decay = std::ceil(std::max(t60Milliseconds, 0.0) * 0.001 * sampleRate);
  return static_cast<int32_t>(
      std::min(decay + longest, double{std::numeric_limits<int32_t>::max()}));
}

}  // namespace tovra::product
