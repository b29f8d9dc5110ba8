#include "tovra/bench_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "dsp/flush_denormals.h"
#include "tovra/arguments.h"
#include "tovra/bundle.h"
#include "tovra/parameter_values.h"
#include "tovra/plugin_instance.h"
#include "tovra/process_session.h"
#include "tovra/reverb/reverb_dsp.h"

namespace tovra::tool {
namespace {

constexpr double kRate = 48000;
// Rounds alternate engine, plug-in and automated runs, so a neighbour's load falls on all
// three alike; the best round of each counts.
constexpr int kRounds = 9;
constexpr int kAutomationPoints = 8;
// The engine runs with the plug-in's default settings: T60 500 ms, Mix 30 %.
constexpr float kEngineT60 = 0.5f;
constexpr float kEngineMix = 0.3f;

using Clock = std::chrono::steady_clock;

void fillNoise(float* samples, size_t count, uint32_t seed) {
  for (size_t index = 0; index < count; ++index) {
    seed = seed * 1664525u + 1013904223u;
    samples[index] = static_cast<float>(static_cast<int32_t>(seed) >> 8) * 0x1p-24f;
  }
}

struct Figures {
  // Best seconds per round. `split` is the engine called once per sub-block of the automated
  // run: what the automated plug-in path costs without the plug-in around it.
  double engine = 1e30, split = 1e30, plugin = 1e30, automated = 1e30;
};

}  // namespace

int RunBench(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors) {
  auto fail = [&](const std::string& reason) {
    std::fprintf(errors, "tovra: bench: %s\n", reason.c_str());
    return 1;
  };
  Arguments arguments;
  if (std::string failure = arguments.Parse(words, {"seconds", "block", "bundle"});
      !failure.empty()) {
    return fail(failure);
  }
  if (!arguments.positional().empty()) return fail("takes no operands");
  double seconds = 20;
  long block = 512;
  if (std::string failure =
          ParseSeconds("seconds", arguments.last("seconds", "20"), 3600, &seconds);
      !failure.empty()) {
    return fail(failure);
  }
  if (seconds <= 0) return fail("--seconds must be more than 0");
  if (std::string failure =
          ParseInteger("block", arguments.last("block", "512"), 16, 65536, &block);
      !failure.empty()) {
    return fail(failure);
  }
  Bundle bundle;
  if (std::string failure = bundle.Load(arguments.last("bundle", TOVRA_DEFAULT_BUNDLE));
      !failure.empty()) {
    return fail(failure);
  }
  PluginInstance instance;
  if (std::string failure = instance.Create(bundle.factory(), 0); !failure.empty()) {
    return fail(failure);
  }
  std::vector<ParameterDescription> parameters;
  if (std::string failure = instance.ReadParameters(&parameters); !failure.empty()) {
    return fail(failure);
  }
  const ParameterDescription* algorithm = FindParameter(parameters, "Algorithm");
  const ParameterDescription* mix = FindParameter(parameters, "Mix");
  if (algorithm == nullptr || algorithm->stepCount < 1 || mix == nullptr) {
    return fail("the plug-in has no Algorithm and Mix parameters to measure");
  }
  int32_t inputChannels = 0, outputChannels = 0;
  if (std::string failure = instance.StartProcessing(
          vst3::kRealtime, kRate, static_cast<int32_t>(block), &inputChannels, &outputChannels);
      !failure.empty()) {
    return fail(failure);
  }
  if (inputChannels != 2 || outputChannels != 2) return fail("the plug-in is not stereo");

  const auto frames = static_cast<size_t>(block);
  const auto blocks = static_cast<long>(std::ceil(seconds * kRate / static_cast<double>(block)));
  const double audioSeconds = static_cast<double>(blocks * block) / kRate;
  ProcessSession session(2, 2, static_cast<int32_t>(block), kRate, 1, kAutomationPoints);
  session.SetProcessMode(vst3::kRealtime);
  fillNoise(session.input(0), frames, 1);
  fillNoise(session.input(1), frames, 2);
  std::vector<float> left(session.input(0), session.input(0) + frames);
  std::vector<float> right(session.input(1), session.input(1) + frames);
  std::vector<float> outLeft(frames), outRight(frames);
  vst3::IEditController* controller = instance.controller();
  vst3::IAudioProcessor* processor = instance.processor();
  const double mixValue = controller->vtbl->getParamNormalized(controller, mix->id);

  std::fprintf(out,
               "tovra bench: %s, %g Hz, %ld-sample blocks, %.1f s of audio per run, best of %d\n",
               instance.className().c_str(), kRate, block, audioSeconds, kRounds);
  std::fprintf(out, "%-32s %9s %9s %6s %11s %6s %11s\n", "algorithm", "engine", "plug-in", "ratio",
               "automated", "ratio", "engine/8");
  double worstPlain = 0, worstAutomated = 0;
  for (int32_t step = 0; step <= algorithm->stepCount; ++step) {
    double normalized = static_cast<double>(step) / algorithm->stepCount;
    if (controller->vtbl->setParamNormalized(controller, algorithm->id, normalized) !=
        vst3::kResultOk) {
      return fail("setParamNormalized(" + algorithm->title + "): refused");
    }
    auto engine = std::make_unique<tovra::reverb::reverbDSP>();
    engine->setRate(kRate);
    engine->setT60(kEngineT60);
    Figures best;
    // Seconds of `run` over all blocks; a failure inside ends the measurement.
    std::string failure;
    auto timed = [&](auto&& run) {
      auto start = Clock::now();
      for (long index = 0; index < blocks && failure.empty(); ++index) run();
      return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (int round = 0; round < kRounds && failure.empty(); ++round) {
      best.engine =
          std::min(best.engine, timed([&] {
                     // The plug-in sets the denormal guard per process call; the engine gets the
                     // same.
                     corvan::dsp::ScopedFlushDenormals guard;
                     engine->setT60(kEngineT60);
                     engine->process(step, left.data(), right.data(), outLeft.data(),
                                     outRight.data(), static_cast<int>(block), kEngineMix);
                   }));
      best.split = std::min(best.split, timed([&] {
                              corvan::dsp::ScopedFlushDenormals guard;
                              for (int point = 0; point < kAutomationPoints; ++point) {
                                engine->setT60(kEngineT60);
                                long first = point * block / kAutomationPoints;
                                long end = (point + 1) * block / kAutomationPoints;
                                auto at = static_cast<size_t>(first);
                                engine->process(step, left.data() + at, right.data() + at,
                                                outLeft.data() + at, outRight.data() + at,
                                                static_cast<int>(end - first), kEngineMix);
                              }
                            }));
      best.plugin = std::min(best.plugin, timed([&] {
                               failure = session.Process(processor, static_cast<int32_t>(block));
                             }));
      best.automated = std::min(
          best.automated, timed([&] {
            // Evenly spaced from the block's start, as a host sends a ramp sampled 8 times per
            // block: 8 sub-blocks. The values step around the current mix by 1 % so the sound
            // stays the same kind of work.
            for (int point = 0; point < kAutomationPoints; ++point) {
              auto offset = static_cast<int32_t>(point * block / kAutomationPoints);
              double value = std::clamp(mixValue + (point % 2 == 0 ? 0.01 : -0.01), 0.0, 1.0);
              session.changes().AddPoint(mix->id, offset, value);
            }
            failure = session.Process(processor, static_cast<int32_t>(block));
          }));
    }
    if (!failure.empty()) return fail(failure);
    double plainRatio = best.plugin / best.engine;
    double automatedRatio = best.automated / best.engine;
    worstPlain = std::max(worstPlain, plainRatio);
    worstAutomated = std::max(worstAutomated, automatedRatio);
    std::string name = instance.ValueText(algorithm->id, normalized);
    std::fprintf(out, "%-32s %8.0fx %8.0fx %6.3f %10.0fx %6.3f %10.0fx\n", name.c_str(),
                 audioSeconds / best.engine, audioSeconds / best.plugin, plainRatio,
                 audioSeconds / best.automated, automatedRatio, audioSeconds / best.split);
  }
  std::fprintf(
      out,
      "real-time factor: seconds of audio per second of processing; ratio: plug-in time "
      "over engine time;\nengine/8: the engine alone, called once per sub-block of the automated "
      "run\n");
  std::fprintf(out,
               "worst ratio %.3f without automation (goal 1.15: %s), %.3f with %d points per "
               "block (goal 1.5: %s)\n",
               worstPlain, worstPlain <= 1.15 ? "met" : "missed", worstAutomated, kAutomationPoints,
               worstAutomated <= 1.5 ? "met" : "missed");
  return 0;
}

}  // namespace tovra::tool
