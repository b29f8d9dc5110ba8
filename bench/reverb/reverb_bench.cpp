// Cost of the reverb engine at 48 kHz stereo: n calls of the per-sample step against the block
// engine in 512-frame calls, per algorithm, and the cost of a decaying tail with and without
// flushed denormals. After the runs it prints the ratios measured in this same run, and the
// block engine's speed against real time (seconds of audio per second of CPU).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dsp/flush_denormals.h"
#include "tovra/reverb/reverb_dsp.h"

namespace {

using tovra::reverb::Frame;
using tovra::reverb::reverbDSP;

constexpr double kRate = 48000;
constexpr int kBlock = 512;
constexpr float kMix = 0.3f;
constexpr int kTailFrames = 60 * 48000;  // 60 s

// Noise from a fixed 32-bit generator, a multiple of 2^-23 in [-0.5, 0.5).
std::vector<float> noise(std::size_t n, std::uint32_t seed) {
  std::vector<float> out(n);
  for (float& x : out) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<float>(static_cast<std::int32_t>(seed) >> 8) * 0x1p-24f;
  }
  return out;
}

reverbDSP preparedEngine() {
  reverbDSP dsp;
  dsp.setRate(kRate);
  dsp.setT60(0.5f);
  return dsp;
}

void BM_SampleLoop(benchmark::State& state) {
  const int algorithm = static_cast<int>(state.range(0));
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

void BM_BlockEngine(benchmark::State& state, tovra::reverb::VectorUnit unit) {
  const int algorithm = static_cast<int>(state.range(0));
  corvan::dsp::ScopedFlushDenormals guard;
  reverbDSP dsp = preparedEngine();
  const std::vector<float> left = noise(kBlock, 1), right = noise(kBlock, 2);
  std::vector<float> outL(kBlock), outR(kBlock);
  for (auto _ : state) {
    dsp.processUsing(unit, algorithm, left.data(), right.data(), outL.data(), outR.data(), kBlock,
                     kMix);
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
    benchmark::ClobberMemory();
  }
  state.counters["frames"] = kBlock;
}

enum class Tail { noise, silenceWithGuard, silenceWithoutGuard };

// 60 s through the block engine after an impulse: noise, or silence in which the tail decays
// towards (and, without the guard, into) denormal values.
void BM_Tail(benchmark::State& state, Tail tail) {
  const int algorithm = static_cast<int>(state.range(0));
  reverbDSP start = preparedEngine();
  const float one = 1.0f;
  float outL[kBlock], outR[kBlock];
  start.process(algorithm, &one, &one, outL, outR, 1, kMix);
  const std::vector<float> silence(kBlock, 0.0f);
  const std::vector<float> left = tail == Tail::noise ? noise(48000, 3) : silence;
  const std::vector<float> right = tail == Tail::noise ? noise(48000, 4) : silence;
  const std::size_t period = left.size() / kBlock * kBlock;
  reverbDSP dsp = start;
  for (auto _ : state) {
    state.PauseTiming();
    dsp = start;  // same sizes: copies into the existing buffers
    state.ResumeTiming();
    std::optional<corvan::dsp::ScopedFlushDenormals> guard;
    if (tail != Tail::silenceWithoutGuard) {
      guard.emplace();
    }
    std::size_t offset = 0;
    for (int done = 0; done < kTailFrames; done += kBlock) {
      dsp.process(algorithm, left.data() + offset, right.data() + offset, outL, outR, kBlock, kMix);
      offset = (offset + kBlock) % period;
    }
    guard.reset();
    benchmark::DoNotOptimize(outL);
    benchmark::ClobberMemory();
  }
  state.counters["frames"] = kTailFrames;
}

BENCHMARK(BM_SampleLoop)->DenseRange(0, 4);
BENCHMARK_CAPTURE(BM_BlockEngine, best, tovra::reverb::bestVectorUnit())->DenseRange(0, 4);
BENCHMARK_CAPTURE(BM_BlockEngine, sse2, tovra::reverb::VectorUnit::sse2)->DenseRange(0, 4);
BENCHMARK_CAPTURE(BM_Tail, noise, Tail::noise)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tail, silence_guard, Tail::silenceWithGuard)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tail, silence_no_guard, Tail::silenceWithoutGuard)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond);

// Keeps the console output and remembers CPU nanoseconds per frame by benchmark name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Single runs, or with --benchmark_repetitions the median of the repetitions.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
      const auto frames = run.counters.find("frames");
      if (frames == run.counters.end()) continue;
      const double seconds =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      nanosecondsPerFrame[run.run_name.str()] = seconds * 1e9 / frames->second.value;
    }
  }
  std::map<std::string, double> nanosecondsPerFrame;
};

void printRatios(const RatioReporter& reporter) {
  const auto& ns = reporter.nanosecondsPerFrame;
  auto at = [&ns](const std::string& name) {
    const auto it = ns.find(name);
    return it == ns.end() ? 0.0 : it->second;
  };
  std::printf("\nengine: %s (SSE2 figures alongside)\n",
              tovra::reverb::bestVectorUnit() == tovra::reverb::VectorUnit::avx2 ? "AVX2" : "SSE2");
  std::printf(
      "algorithm  sample ns/frame  engine ns/frame  sample/engine  engine x real time"
      "  SSE2 ns/frame  sample/SSE2\n");
  for (int a = 0; a <= 4; ++a) {
    const std::string arg = "/" + std::to_string(a);
    const double sample = at("BM_SampleLoop" + arg), engine = at("BM_BlockEngine/best" + arg);
    const double sse2 = at("BM_BlockEngine/sse2" + arg);
    if (sample == 0 || engine == 0 || sse2 == 0) continue;
    std::printf("%9d  %15.2f  %15.2f  %13.2f  %18.0f  %13.2f  %11.2f\n", a, sample, engine,
                sample / engine, 1e9 / kRate / engine, sse2, sample / sse2);
  }
  std::printf(
      "\nalgorithm  60 s noise ms  silence+guard ms  silence-guard ms  guard:silence/noise"
      "  silence:unguarded/guarded\n");
  for (int a = 0; a <= 4; ++a) {
    const std::string arg = "/" + std::to_string(a);
    const double noiseCost = at("BM_Tail/noise" + arg);
    const double guarded = at("BM_Tail/silence_guard" + arg);
    const double unguarded = at("BM_Tail/silence_no_guard" + arg);
    if (noiseCost == 0 || guarded == 0 || unguarded == 0) continue;
    const double toMs = kTailFrames * 1e-6;
    std::printf("%9d  %13.1f  %16.1f  %16.1f  %19.2f  %25.2f\n", a, noiseCost * toMs,
                guarded * toMs, unguarded * toMs, guarded / noiseCost, unguarded / guarded);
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
