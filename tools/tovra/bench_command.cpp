// The bench command: timed rounds of each algorithm through the whole plug-in path.
#include "tools/tovra/bench_command.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "dsp/flush_denormals.h"
#include "tools/tovra/arguments.h"
#include "tools/tovra/bundle.h"
#include "tools/tovra/parameter_values.h"
#include "tools/tovra/plugin_instance.h"
#include "tools/tovra/process_session.h"
#include "tovra/reverb/reverb_dsp.h"

namespace tovra::tool {
namespace {

constexpr double kRate = 48000;
// Rounds alternate the five kinds of run, so a neighbour's load falls on all of them alike;
// the median round of each counts.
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

// The kinds of run, in the order each round takes them.
enum Kind {
  step,       // the engine's per-sample reference step, once per frame
  engine,     // the block engine, once per block
  split,      // the block engine once per sub-block of the automated run
  plugin,     // the whole plug-in path, one process call per block
  automated,  // the same with kAutomationPoints points of Mix per block
  kKinds
};

double median(std::array<double, kRounds> values) {
  std::nth_element(values.begin(), values.begin() + kRounds / 2, values.end());
  return values[kRounds / 2];
}

// Where point `point` falls: evenly spaced from the block's start, as a host
// sends a ramp sampled kAutomationPoints times per block. Points that fall on one offset (blocks
// shorter than kAutomationPoints) make one sub-block.
long pointOffset(int point, long block) { return point * block / kAutomationPoints; }

struct BenchOptions {
  double seconds = 20;
  long block = 512;
  std::string bundle;
  // The host thread runs with flush-to-zero and denormals-are-zero already set, as DAWs'
  // process threads commonly do, instead of the process's default control word.
  bool hostFlushesDenormals = false;
};

// The command's options; a failure's reason, or empty.
std::string ReadOptions(const std::vector<std::string>& words, BenchOptions* options) {
  Arguments arguments;
  if (std::string failure =
          arguments.Parse(words, {"seconds", "block", "bundle", "host-denormals"});
      !failure.empty()) {
    return failure;
  }
  if (!arguments.positional().empty()) return "takes no operands";
  if (std::string failure =
          ParseSeconds("seconds", arguments.last("seconds", "20"), 3600, &options->seconds);
      !failure.empty()) {
    return failure;
  }
  if (options->seconds <= 0) return "--seconds must be more than 0";
  if (std::string failure =
          ParseInteger("block", arguments.last("block", "512"), 1, 65536, &options->block);
      !failure.empty()) {
    return failure;
  }
  options->bundle = arguments.last("bundle", TOVRA_DEFAULT_BUNDLE);
  const std::string denormals = arguments.last("host-denormals", "keep");
  if (denormals != "keep" && denormals != "flush") {
    return "--host-denormals must be keep or flush, not \"" + denormals + "\"";
  }
  options->hostFlushesDenormals = denormals == "flush";
  return {};
}

// The measured instance: the plug-in's first class, processing in real-time mode at kRate,
// with the Algorithm and Mix parameters it is measured over.
struct BenchInstance {
  Bundle bundle;
  PluginInstance instance;
  std::vector<ParameterDescription> parameters;
  const ParameterDescription* algorithm = nullptr;
  const ParameterDescription* mix = nullptr;
};

std::string Prepare(const BenchOptions& options, BenchInstance* bench) {
  if (std::string failure = bench->bundle.Load(options.bundle); !failure.empty()) return failure;
  PluginInstance& instance = bench->instance;
  if (std::string failure = instance.Create(bench->bundle.factory(), 0); !failure.empty()) {
    return failure;
  }
  if (std::string failure = instance.ReadParameters(&bench->parameters); !failure.empty()) {
    return failure;
  }
  bench->algorithm = FindParameter(bench->parameters, "Algorithm");
  bench->mix = FindParameter(bench->parameters, "Mix");
  if (bench->algorithm == nullptr || bench->algorithm->stepCount < 1 || bench->mix == nullptr) {
    return "the plug-in has no Algorithm and Mix parameters to measure";
  }
  int32_t inputChannels = 0, outputChannels = 0;
  if (std::string failure =
          instance.StartProcessing(vst3::kRealtime, kRate, static_cast<int32_t>(options.block),
                                   &inputChannels, &outputChannels);
      !failure.empty()) {
    return failure;
  }
  if (inputChannels != 2 || outputChannels != 2) return "the plug-in is not stereo";
  return {};
}

// What every algorithm's rounds run over: the same noise block into the plug-in's buffers and
// into the bare engine.
struct BenchRun {
  BenchRun(long blockFrames, double seconds)
      : block(blockFrames),
        frames(static_cast<size_t>(blockFrames)),
        blocks(static_cast<long>(std::ceil(seconds * kRate / static_cast<double>(blockFrames)))),
        session(2, 2, static_cast<int32_t>(blockFrames), kRate, 1, kAutomationPoints) {
    session.SetProcessMode(vst3::kRealtime);
    fillNoise(session.input(0), frames, 1);
    fillNoise(session.input(1), frames, 2);
    left.assign(session.input(0), session.input(0) + frames);
    right.assign(session.input(1), session.input(1) + frames);
    outLeft.resize(frames);
    outRight.resize(frames);
  }
  double totalFrames() const { return static_cast<double>(blocks * block); }

  const long block;
  const size_t frames;
  const long blocks;
  ProcessSession session;
  std::vector<float> left, right, outLeft, outRight;
};

// Nanoseconds per frame of each kind of run for one algorithm, the median of kRounds
// interleaved rounds, the engine runs on a fresh engine; a failure's reason, or empty.
std::string MeasureAlgorithm(BenchRun& run, BenchInstance& bench,
                             tovra::reverb::Algorithm engineAlgorithm, double mixValue,
                             std::array<double, kKinds>* ns) {
  auto engineOwner = std::make_unique<tovra::reverb::reverbDSP>();
  tovra::reverb::reverbDSP& dsp = *engineOwner;
  dsp.setRate(kRate);
  dsp.setT60(kEngineT60);
  vst3::IAudioProcessor* processor = bench.instance.processor();
  const long block = run.block;
  std::array<std::array<double, kRounds>, kKinds> rounds{};
  // Every automated block gets the same points, worked out here once: a host fills a block's
  // queues from its lanes in one pass, and the bench measures the plug-in, not the lanes. The
  // values step around the current mix by 1 % so the sound stays the same kind of work.
  std::array<ParamValueQueue::Point, kAutomationPoints> mixPoints{};
  for (int point = 0; point < kAutomationPoints; ++point) {
    const double value = std::clamp(mixValue + (point % 2 == 0 ? 0.01 : -0.01), 0.0, 1.0);
    mixPoints[static_cast<size_t>(point)] = {static_cast<int32_t>(pointOffset(point, block)),
                                             value};
  }
  // Seconds of `body` over all blocks; a failure inside ends the measurement.
  std::string failure;
  auto timed = [&](auto&& body) {
    auto start = Clock::now();
    for (long count = 0; count < run.blocks && failure.empty(); ++count) body();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  // The plug-in sets the denormal guard per process call; the engine runs get the same.
  for (int round = 0; round < kRounds && failure.empty(); ++round) {
    rounds[step][round] = timed([&] {
      corvan::dsp::ScopedFlushDenormals guard;
      dsp.setT60(kEngineT60);
      for (size_t frame = 0; frame < run.frames; ++frame) {
        const tovra::reverb::Frame result =
            dsp.sample(engineAlgorithm, run.left[frame], run.right[frame], kEngineMix);
        run.outLeft[frame] = result.left;
        run.outRight[frame] = result.right;
      }
    });
    rounds[engine][round] = timed([&] {
      corvan::dsp::ScopedFlushDenormals guard;
      dsp.setT60(kEngineT60);
      dsp.process(engineAlgorithm, run.left.data(), run.right.data(), run.outLeft.data(),
                  run.outRight.data(), static_cast<int>(block), kEngineMix);
    });
    rounds[split][round] = timed([&] {
      corvan::dsp::ScopedFlushDenormals guard;
      for (int point = 0; point < kAutomationPoints; ++point) {
        const long first = pointOffset(point, block);
        const long end = point + 1 < kAutomationPoints ? pointOffset(point + 1, block) : block;
        if (first == end) continue;
        dsp.setT60(kEngineT60);
        const auto at = static_cast<size_t>(first);
        dsp.process(engineAlgorithm, run.left.data() + at, run.right.data() + at,
                    run.outLeft.data() + at, run.outRight.data() + at,
                    static_cast<int>(end - first), kEngineMix);
      }
    });
    rounds[plugin][round] =
        timed([&] { failure = run.session.Process(processor, static_cast<int32_t>(block)); });
    rounds[automated][round] = timed([&] {
      run.session.changes().AddPoints(bench.mix->id, mixPoints);
      failure = run.session.Process(processor, static_cast<int32_t>(block));
    });
  }
  if (!failure.empty()) return failure;
  for (int kind = 0; kind < kKinds; ++kind) {
    (*ns)[kind] = median(rounds[kind]) * 1e9 / run.totalFrames();
  }
  return {};
}

void PrintHeader(std::FILE* out, const BenchInstance& bench, const BenchRun& run,
                 bool hostFlushesDenormals) {
  const double audioSeconds = run.totalFrames() / kRate;
  std::fprintf(out,
               "tovra bench: %s, %g Hz, %ld-sample blocks, %.1f s of audio per run, median of "
               "%d interleaved rounds%s\n",
               bench.instance.className().c_str(), kRate, run.block, audioSeconds, kRounds,
               hostFlushesDenormals ? ", host thread flushing denormals" : "");
  std::fprintf(out, "%-32s %7s %7s %7s %7s %7s %8s %8s %7s %7s %7s %7s\n", "", "step", "engine",
               "split", "plug-in", "auto", "engine", "plug-in", "plug-in", "auto", "plug-in",
               "point");
  std::fprintf(out, "%-32s %7s %7s %7s %7s %7s %8s %8s %7s %7s %7s %7s\n", "algorithm", "ns", "ns",
               "ns", "ns", "ns", "x rt", "x rt", "/engine", "/engine", "/step", "ns");
}

// The worst ratios over all algorithms, for the last line.
struct WorstRatios {
  double plain = 0;
  double automated = 0;
  double point = 0;
};

void PrintAlgorithm(std::FILE* out, const std::string& name, const std::array<double, kKinds>& ns,
                    long block, WorstRatios* worst) {
  const double plainRatio = ns[plugin] / ns[engine];
  const double automatedRatio = ns[automated] / ns[engine];
  // What one point adds to a process call: the automated run against the plain one. (A plug-in
  // that runs the engine once per sub-block pays the split engine's work on top: the split
  // column shows it.)
  const double pointNs =
      (ns[automated] - ns[plugin]) * static_cast<double>(block) / kAutomationPoints;
  worst->plain = std::max(worst->plain, plainRatio);
  worst->automated = std::max(worst->automated, automatedRatio);
  worst->point = std::max(worst->point, pointNs);
  const double framesPerSecond = 1e9 / kRate;
  std::fprintf(out, "%-32s %7.2f %7.2f %7.2f %7.2f %7.2f %7.0fx %7.0fx %7.3f %7.3f %7.3f %7.1f\n",
               name.c_str(), ns[step], ns[engine], ns[split], ns[plugin], ns[automated],
               framesPerSecond / ns[engine], framesPerSecond / ns[plugin], plainRatio,
               automatedRatio, ns[plugin] / ns[step], pointNs);
}

void PrintFooter(std::FILE* out, const WorstRatios& worst) {
  std::fprintf(
      out,
      "ns: per stereo frame; step: the per-sample reference step; engine: the block "
      "engine once per block;\nsplit: the engine once per sub-block of the automated "
      "run; auto: the plug-in with %d points of Mix per block;\nx rt: real-time factor "
      "(seconds of audio per second of processing); point: ns an automation point adds to\n"
      "the plug-in's process call (auto against plug-in)\n",
      kAutomationPoints);
  std::fprintf(out,
               "worst ratio %.3f without automation, %.3f with %d points per block, %.1f ns per "
               "point\n",
               worst.plain, worst.automated, kAutomationPoints, worst.point);
}

}  // namespace

int RunBench(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors) {
  const auto fail = CommandFailure(errors, "bench");
  BenchOptions options;
  if (std::string failure = ReadOptions(words, &options); !failure.empty()) return fail(failure);
  BenchInstance bench;
  if (std::string failure = Prepare(options, &bench); !failure.empty()) return fail(failure);
  BenchRun run(options.block, options.seconds);
  std::optional<corvan::dsp::ScopedFlushDenormals> hostDenormals;
  if (options.hostFlushesDenormals) hostDenormals.emplace();
  vst3::IEditController* controller = bench.instance.controller();
  const double mixValue = controller->vtbl->getParamNormalized(controller, bench.mix->id);

  PrintHeader(out, bench, run, options.hostFlushesDenormals);
  WorstRatios worst;
  const ParameterDescription& algorithm = *bench.algorithm;
  for (int32_t index = 0; index <= algorithm.stepCount; ++index) {
    const double normalized = static_cast<double>(index) / algorithm.stepCount;
    if (controller->vtbl->setParamNormalized(controller, algorithm.id, normalized) !=
        vst3::kResultOk) {
      return fail("setParamNormalized(" + algorithm.title + "): refused");
    }
    // The option's position is the engine's algorithm.
    const auto engineAlgorithm = static_cast<tovra::reverb::Algorithm>(index);
    std::array<double, kKinds> ns{};
    if (std::string failure = MeasureAlgorithm(run, bench, engineAlgorithm, mixValue, &ns);
        !failure.empty()) {
      return fail(failure);
    }
    PrintAlgorithm(out, bench.instance.ValueText(algorithm.id, normalized), ns, run.block, &worst);
  }
  PrintFooter(out, worst);
  return 0;
}

}  // namespace tovra::tool
