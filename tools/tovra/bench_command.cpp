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
constexpr int kRounds = 5;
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
  double engine = 1e30, plugin = 1e30, automated = 1e30;  // best seconds per round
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
  double seconds = 10;
  long block = 512;
  if (std::string failure =
          ParseSeconds("seconds", arguments.last("seconds", "10"), 3600, &seconds);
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
  std::fprintf(out, "%-36s %10s %10s %7s %12s %7s\n", "algorithm", "engine", "plug-in", "ratio",
               "automated", "ratio");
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
    for (int round = 0; round < kRounds; ++round) {
      auto start = Clock::now();
      for (long index = 0; index < blocks; ++index) {
        // The plug-in sets the denormal guard per process call; the engine gets the same.
        corvan::dsp::ScopedFlushDenormals guard;
        engine->setT60(kEngineT60);
        engine->process(step, left.data(), right.data(), outLeft.data(), outRight.data(),
                        static_cast<int>(block), kEngineMix);
      }
      best.engine =
          std::min(best.engine, std::chrono::duration<double>(Clock::now() - start).count());

      start = Clock::now();
      for (long index = 0; index < blocks; ++index) {
        if (std::string failure = session.Process(processor, static_cast<int32_t>(block));
            !failure.empty()) {
          return fail(failure);
        }
      }
      best.plugin =
          std::min(best.plugin, std::chrono::duration<double>(Clock::now() - start).count());

      start = Clock::now();
      for (long index = 0; index < blocks; ++index) {
        // Points between sample positions, so the block splits into 9 sub-blocks; the values
        // step around the current mix by 1 % so the sound stays the same kind of work.
        for (int point = 0; point < kAutomationPoints; ++point) {
          auto offset = static_cast<int32_t>((2 * point + 1) * block / (2 * kAutomationPoints));
          double value = std::clamp(mixValue + (point % 2 == 0 ? 0.01 : -0.01), 0.0, 1.0);
          session.changes().AddPoint(mix->id, offset, value);
        }
        if (std::string failure = session.Process(processor, static_cast<int32_t>(block));
            !failure.empty()) {
          return fail(failure);
        }
      }
      best.automated =
          std::min(best.automated, std::chrono::duration<double>(Clock::now() - start).count());
    }
    double plainRatio = best.plugin / best.engine;
    double automatedRatio = best.automated / best.engine;
    worstPlain = std::max(worstPlain, plainRatio);
    worstAutomated = std::max(worstAutomated, automatedRatio);
    std::string name = instance.ValueText(algorithm->id, normalized);
    std::fprintf(out, "%-36s %9.1fx %9.1fx %7.3f %11.1fx %7.3f\n", name.c_str(),
                 audioSeconds / best.engine, audioSeconds / best.plugin, plainRatio,
                 audioSeconds / best.automated, automatedRatio);
  }
  std::fprintf(out,
               "real-time factor: seconds of audio per second of processing; ratio: plug-in time "
               "over engine time\n");
  std::fprintf(out,
               "worst ratio %.3f without automation (goal 1.15: %s), %.3f with %d points per "
               "block (goal 1.5: %s)\n",
               worstPlain, worstPlain <= 1.15 ? "met" : "missed", worstAutomated, kAutomationPoints,
               worstAutomated <= 1.5 ? "met" : "missed");
  return 0;
}

}  // namespace tovra::tool
