// The reverb panel painted by the panel toolkit next to cairo drawing the same shapes and text,
// at 320x196 and 640x392, and the idle tick that finds nothing changed. The ratios are printed
// after the run, measured in the same process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "cairo_panel.h"
#include "panelkit/support/reverb_panel.h"
#include "renderer/context.h"

namespace corvan::panelkit::bench {
namespace {

using testing::EditingParameters;
using testing::RecordingWindow;

struct reverbPanel {
  std::shared_ptr<param::Registry> registry = testing::reverbParameters();
  EditingParameters params{registry};
  RecordingWindow window;
  std::unique_ptr<Panel> panel;

  reverbPanel() {
    panel = Panel::New(params, RegistrySource(registry), testing::reverbLayout()).value;
    panel->Attach(window);
  }
};

void oursPaint(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  reverbPanel shown;
  std::vector<uint8_t> pixels(static_cast<size_t>(320 * scale * 196 * scale * 4));
  const renderer::Image image =
      renderer::NewImage(pixels, 320 * scale, 196 * scale, 320 * scale * 4);
  for (auto _ : state) {
    shown.panel->Paint(image, scale);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void cairoPaint(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  reverbPanel shown;
  CairoPanel peer(320 * scale, 196 * scale, scale);
  widget& t60 = shown.panel->At(0);
  widget& mix = shown.panel->At(1);
  for (auto _ : state) {
    // The same value texts the toolkit formats on every paint.
    const double t60Value = shown.panel->value(t60);
    const double mixValue = shown.panel->value(mix);
    peer.Paint(t60Value, mixValue, t60.data().shown(t60Value), mix.data().shown(mixValue), "NRev");
  }
}

void idleTick(benchmark::State& state) {
  reverbPanel shown;
  std::vector<uint8_t> pixels(320 * 196 * 4);
  shown.panel->Paint(renderer::NewImage(pixels, 320, 196, 320 * 4), 1);
  shown.window.invalidated = 0;
  for (auto _ : state) shown.panel->Tick();
  if (shown.window.invalidated != 0) state.SkipWithError("an idle tick asked for a repaint");
}

BENCHMARK(oursPaint)->Name("Paint/ours/320x196")->Arg(1);
BENCHMARK(cairoPaint)->Name("Paint/cairo/320x196")->Arg(1);
BENCHMARK(oursPaint)->Name("Paint/ours/640x392")->Arg(2);
BENCHMARK(cairoPaint)->Name("Paint/cairo/640x392")->Arg(2);
BENCHMARK(idleTick)->Name("Tick/idle");

// Keeps the real time per iteration of each benchmark (the median under repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && run.iterations > 0)) {
        auto& into = median ? medians_ : times_;
        into[run.run_name.function_name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Print() const {
    const auto& seconds = medians_.empty() ? times_ : medians_;
    const auto of = [&](const char* name) {
      const auto found = seconds.find(name);
      return found == seconds.end() ? 0.0 : found->second;
    };
    std::printf("\n");
    for (const char* size : {"320x196", "640x392"}) {
      const double ours = of((std::string("Paint/ours/") + size).c_str());
      const double cairo = of((std::string("Paint/cairo/") + size).c_str());
      if (cairo > 0) {
        std::printf("paint ours / cairo at %s (goal <= 0.7)  %6.3f  (%.1f us vs %.1f us)\n", size,
                    ours / cairo, ours * 1e6, cairo * 1e6);
      }
    }
    std::printf("idle tick (goal < 5 us)                    %.3f us\n", of("Tick/idle") * 1e6);
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> medians_;
};

}  // namespace
}  // namespace corvan::panelkit::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  corvan::panelkit::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Print();
  benchmark::Shutdown();
  return 0;
}
