// Cost of the reverb engine at 48 kHz stereo: n calls of the per-sample step against the block
// engine (AVX2 where the processor has it, SSE2, and the same routines one sample at a time) in
// 512-frame calls and in calls of 1 to 4096 frames, per algorithm, and the cost of a decaying
// tail with and without flushed denormals. After the runs it prints the ratios measured in this
// same run, and the block engine's speed against real time (seconds of audio per second of CPU).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dsp/flush_denormals.h"
#include "support/noise.h"
#include "tovra/reverb/reverb_dsp.h"

namespace {

using tovra::reverb::Frame;
using tovra::reverb::reverbDSP;

constexpr double kRate = 48000;
constexpr int kBlock = 512;
constexpr float kMix = 0.3f;
constexpr int kTailFrames = 60 * 48000;  // 60 s

using corvan::bench::noise;

reverbDSP preparedEngine() {
  reverbDSP dsp;
  dsp.setRate(kRate);
  dsp.setT60(0.5f);
  return dsp;
}

void BM_SampleLoop(benchmark::State& state) {
  const auto algorithm = static_cast<tovra::reverb::Algorithm>(state.range(0));
  corvan::dsp::ScopedFlushDenormals guard;
  reverbDSP dsp = preparedEngine();
  const std::vector<float> left = noise(kBlock, 1), right = noise(kBlock, 2);
  std::vector<float> outL(kBlock), outR(kBlock);
  for (auto _ : state) {
    for (int i = 0; i < kBlock; ++i) {
      const Frame f = dsp.sample(algorithm, left[static_cast<std::size_t>(i)],
                                 right[static_cast<std::size_t>(i)], kMix);
      outL[static_cast<std::size_t>(i)] = f.left;
      outR[static_cast<std::size_t>(i)] = f.right;
    }
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
    benchmark::ClobberMemory();
  }
  state.counters["frames"] = kBlock;
}

// Arguments: the algorithm and the frames per call (kBlock frames per iteration in calls of
// that many frames, so every block size measures the same audio).
void BM_BlockEngine(benchmark::State& state, tovra::reverb::VectorUnit unit) {
  const auto algorithm = static_cast<tovra::reverb::Algorithm>(state.range(0));
  const int call = state.range(1) > 0 ? static_cast<int>(state.range(1)) : kBlock;
  corvan::dsp::ScopedFlushDenormals guard;
  reverbDSP dsp = preparedEngine();
  const int frames = std::max(call, kBlock);
  const std::vector<float> left = noise(static_cast<std::size_t>(frames), 1);
  const std::vector<float> right = noise(static_cast<std::size_t>(frames), 2);
  std::vector<float> outL(static_cast<std::size_t>(frames)), outR(static_cast<std::size_t>(frames));
  for (auto _ : state) {
    for (int start = 0; start < frames; start += call) {
      dsp.processUsing(unit, algorithm, left.data() + start, right.data() + start,
                       outL.data() + start, outR.data() + start, call, kMix);
    }
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
    benchmark::ClobberMemory();
  }
  state.counters["frames"] = frames;
}

enum class Tail { noise, silenceWithGuard, silenceWithoutGuard };

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// 60 s through the block engine from the state just after an impulse: noise, or silence in
// which the tail decays towards (and, without the guard, into) denormal values. The three
// kinds run in turn within each iteration so that load from other processes on the machine
// falls on all of them alike; the counters hold milliseconds of CPU per 60 s and the ratios.
void BM_Tail(benchmark::State& state) {
  const auto algorithm = static_cast<tovra::reverb::Algorithm>(state.range(0));
  reverbDSP start = preparedEngine();
  {
    corvan::dsp::ScopedFlushDenormals guard;
    const float one = 1.0f;
    float left = 0, right = 0;
    start.process(algorithm, &one, &one, &left, &right, 1, kMix);
  }
  const std::vector<float> silence(kBlock, 0.0f);
  const std::vector<float> noiseLeft = noise(48000 / kBlock * kBlock, 3);
  const std::vector<float> noiseRight = noise(noiseLeft.size(), 4);
  std::vector<float> outL(kBlock), outR(kBlock);
  reverbDSP dsp = start;
  double seconds[3] = {0, 0, 0};
  for (auto _ : state) {
    for (Tail tail : {Tail::noise, Tail::silenceWithGuard, Tail::silenceWithoutGuard}) {
      dsp = start;  // same sizes: copies into the existing buffers
      const bool isNoise = tail == Tail::noise;
      const double begin = threadCpuSeconds();
      std::optional<corvan::dsp::ScopedFlushDenormals> guard;
      if (tail != Tail::silenceWithoutGuard) {
        guard.emplace();
      }
      std::size_t offset = 0;
      for (int done = 0; done < kTailFrames; done += kBlock) {
        const float* left = isNoise ? noiseLeft.data() + offset : silence.data();
        const float* right = isNoise ? noiseRight.data() + offset : silence.data();
        dsp.process(algorithm, left, right, outL.data(), outR.data(), kBlock, kMix);
        offset = (offset + kBlock) % noiseLeft.size();
      }
      guard.reset();
      benchmark::DoNotOptimize(outL.data());
      benchmark::ClobberMemory();
      seconds[static_cast<int>(tail)] += threadCpuSeconds() - begin;
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["noise_ms"] = seconds[0] / iterations * 1e3;
  state.counters["silence_guard_ms"] = seconds[1] / iterations * 1e3;
  state.counters["silence_no_guard_ms"] = seconds[2] / iterations * 1e3;
  state.counters["guard_silence/noise"] = seconds[1] / seconds[0];
  state.counters["silence_no_guard/guard"] = seconds[2] / seconds[1];
}

// Every algorithm of the table, as benchmark arguments.
std::vector<int64_t> everyAlgorithm() {
  std::vector<int64_t> algorithms;
  for (const tovra::reverb::AlgorithmDescriptor& row : tovra::reverb::kAlgorithms) {
    algorithms.push_back(static_cast<int64_t>(row.algorithm));
  }
  return algorithms;
}
constexpr int kLastAlgorithm = tovra::reverb::kAlgorithmCount - 1;

BENCHMARK(BM_SampleLoop)->DenseRange(0, kLastAlgorithm);
BENCHMARK_CAPTURE(BM_BlockEngine, best, tovra::reverb::bestVectorUnit())
    ->ArgsProduct({everyAlgorithm(), {512}});
BENCHMARK_CAPTURE(BM_BlockEngine, sse2, tovra::reverb::VectorUnit::sse2)
    ->ArgsProduct({everyAlgorithm(), {512}});
// The same block routines one sample at a time: the plain loop the vector builds must beat.
BENCHMARK_CAPTURE(BM_BlockEngine, scalar, tovra::reverb::VectorUnit::scalar)
    ->ArgsProduct({everyAlgorithm(), {512}});
// Calls of a few frames: where the cost of a call, not of a frame, decides.
BENCHMARK_CAPTURE(BM_BlockEngine, calls, tovra::reverb::bestVectorUnit())
    ->ArgsProduct({everyAlgorithm(), {1, 2, 4, 8, 16, 64, 4096}});
BENCHMARK(BM_Tail)->DenseRange(0, kLastAlgorithm)->Unit(benchmark::kMillisecond)->MinTime(2);

// Keeps the console output and remembers CPU nanoseconds per frame by benchmark name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Single runs, or with --benchmark_repetitions the median of the repetitions.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
      std::string key = run.run_name.str();
      key = key.substr(0, key.find("/min_time:"));
      for (const auto& [name, counter] : run.counters) {
        counters[key][name] = counter.value;
      }
      const auto frames = run.counters.find("frames");
      if (frames == run.counters.end()) continue;
      const double seconds =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      nanosecondsPerFrame[key] = seconds * 1e9 / frames->second.value;
    }
  }
  std::map<std::string, double> nanosecondsPerFrame;
  std::map<std::string, std::map<std::string, double>> counters;
};

void printRatios(const RatioReporter& reporter) {
  const auto& ns = reporter.nanosecondsPerFrame;
  auto at = [&ns](const std::string& name) {
    const auto it = ns.find(name);
    return it == ns.end() ? 0.0 : it->second;
  };
  std::printf("\nengine: %s (SSE2 and scalar figures alongside), calls of 512 frames\n",
              tovra::reverb::bestVectorUnit() == tovra::reverb::VectorUnit::avx2 ? "AVX2" : "SSE2");
  std::printf(
      "algorithm  sample ns/frame  engine ns/frame  sample/engine  engine x real time"
      "  SSE2 ns/frame  sample/SSE2  scalar ns/frame  scalar/engine  scalar/SSE2\n");
  for (int a = 0; a <= kLastAlgorithm; ++a) {
    const std::string arg = "/" + std::to_string(a);
    const double sample = at("BM_SampleLoop" + arg);
    const double engine = at("BM_BlockEngine/best" + arg + "/512");
    const double sse2 = at("BM_BlockEngine/sse2" + arg + "/512");
    const double scalar = at("BM_BlockEngine/scalar" + arg + "/512");
    if (sample == 0 || engine == 0 || sse2 == 0 || scalar == 0) continue;
    std::printf("%9d  %15.2f  %15.2f  %13.2f  %18.0f  %13.2f  %11.2f  %15.2f  %13.2f  %11.2f\n", a,
                sample, engine, sample / engine, 1e9 / kRate / engine, sse2, sample / sse2, scalar,
                scalar / engine, scalar / sse2);
  }
  const int callSizes[] = {1, 2, 4, 8, 16, 64, 512, 4096};
  std::printf(
      "\nns per frame in calls of n frames (step: the per-sample step)\nalgorithm      step");
  for (int n : callSizes) std::printf(" %7d", n);
  std::printf("   1/step 16/512 64/512\n");
  for (int a = 0; a <= kLastAlgorithm; ++a) {
    const std::string arg = "/" + std::to_string(a);
    const double sample = at("BM_SampleLoop" + arg);
    if (sample == 0) continue;
    std::printf("%9d  %8.2f", a, sample);
    double cost[std::size(callSizes)] = {};
    for (std::size_t i = 0; i < std::size(callSizes); ++i) {
      const std::string n = "/" + std::to_string(callSizes[i]);
      cost[i] =
          at("BM_BlockEngine/" + std::string(callSizes[i] == 512 ? "best" : "calls") + arg + n);
      std::printf(" %7.2f", cost[i]);
    }
    std::printf("   %6.2f %6.2f %6.2f\n", cost[0] / sample, cost[4] / cost[6], cost[5] / cost[6]);
  }
  std::printf(
      "\nalgorithm  60 s noise ms  silence+guard ms  silence-guard ms  guard:silence/noise"
      "  silence:unguarded/guarded\n");
  for (int a = 0; a <= kLastAlgorithm; ++a) {
    const auto it = reporter.counters.find("BM_Tail/" + std::to_string(a));
    if (it == reporter.counters.end()) continue;
    const auto& c = it->second;
    std::printf("%9d  %13.1f  %16.1f  %16.1f  %19.2f  %25.2f\n", a, c.at("noise_ms"),
                c.at("silence_guard_ms"), c.at("silence_no_guard_ms"), c.at("guard_silence/noise"),
                c.at("silence_no_guard/guard"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printRatios(reporter);
  return 0;
}
