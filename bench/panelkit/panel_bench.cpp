// The live Panel: a full Panel::Paint of the reverb's panel (looks, value texts and every
// control painting itself) against cairo drawing the same scene, at both editor sizes, and
// the idle tick that compares the looks and finds nothing changed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "cairo_canvas.h"
#include "panelkit/canvas/reverb_panel_scene.h"
#include "panelkit/support/reverb_panel.h"
#include "renderer/context.h"
#include "support/ratio_reporter.h"

namespace corvan::panelkit::bench {
namespace {

// The reverb's panel over its three parameters, attached to a window that only counts.
struct livePanel {
  std::shared_ptr<param::Registry> registry = testing::reverbParameters();
  testing::EditingParameters params{registry};
  testing::RecordingWindow window;
  std::unique_ptr<Panel> panel;

  livePanel() {
    panel = Panel::New(params, RegistrySource(registry), testing::reverbLayout()).value;
    panel->Attach(window);
  }
};

void panelPaint(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int width = 320 * scale, height = 196 * scale;
  std::vector<uint8_t> bytes(static_cast<size_t>(width * height * 4));
  const renderer::Image image = renderer::NewImage(bytes, width, height, width * 4);
  livePanel live;
  for (auto _ : state) {
    live.panel->Paint(image, scale);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
}

void cairoPaint(benchmark::State& state, arcStyle arcs) {
  const int scale = static_cast<int>(state.range(0));
  cairoCanvas surface(320 * scale, 196 * scale, scale, arcs);
  const testing::reverbPanel scene;
  for (auto _ : state) {
    testing::paintReverbPanel(surface, scene);
    surface.flush();
    benchmark::ClobberMemory();
  }
}

void idleTick(benchmark::State& state) {
  livePanel live;
  std::vector<uint8_t> bytes(320 * 196 * 4);
  live.panel->Paint(renderer::NewImage(bytes, 320, 196, 320 * 4), 1);
  live.window.invalidated = 0;
  for (auto _ : state) live.panel->Tick();
  if (live.window.invalidated != 0) state.SkipWithError("an idle tick asked for a repaint");
}

// The reference for the tick: reading the three parameter values it looks at.
void readValues(benchmark::State& state) {
  livePanel live;
  for (auto _ : state) {
    for (uint32_t id = 0; id < 3; ++id) benchmark::DoNotOptimize(live.params.Normalized(id));
  }
}

BENCHMARK(panelPaint)->Name("Panel/paint/320x196")->Arg(1);
BENCHMARK_CAPTURE(cairoPaint, polyline, arcStyle::polyline)->Name("Panel/cairo/320x196")->Arg(1);
BENCHMARK_CAPTURE(cairoPaint, arcs, arcStyle::trueArc)->Name("Panel/cairo_arcs/320x196")->Arg(1);
BENCHMARK(panelPaint)->Name("Panel/paint/640x392")->Arg(2);
BENCHMARK_CAPTURE(cairoPaint, polyline, arcStyle::polyline)->Name("Panel/cairo/640x392")->Arg(2);
BENCHMARK_CAPTURE(cairoPaint, arcs, arcStyle::trueArc)->Name("Panel/cairo_arcs/640x392")->Arg(2);
BENCHMARK(idleTick)->Name("Panel/idle_tick");
BENCHMARK(readValues)->Name("Panel/read_values");

}  // namespace
}  // namespace corvan::panelkit::bench

int main(int argc, char** argv) {
  return corvan::bench::RunWithRatios(
      argc, argv,
      {{"panel paint / cairo at 320x196 (goal <= 0.7)", "Panel/paint/320x196",
        "Panel/cairo/320x196"},
       {"panel paint / cairo at 640x392 (goal <= 0.7)", "Panel/paint/640x392",
        "Panel/cairo/640x392"},
       {"panel paint / cairo with true arcs at 320x196 (goal <= 0.7)", "Panel/paint/320x196",
        "Panel/cairo_arcs/320x196"},
       {"panel paint / cairo with true arcs at 640x392 (goal <= 0.7)", "Panel/paint/640x392",
        "Panel/cairo_arcs/640x392"},
       {"idle tick / reading the values (goal: tick < 5 us)", "Panel/idle_tick",
        "Panel/read_values"}});
}
