// A full paint of the reverb's panel (two dials, one choice, the title and the value texts)
// through our canvas and through cairo doing the same shapes and text, at both editor sizes;
// the ratios are printed after the run, measured in the same process. The text-only runs show
// how much of a paint the text is.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cairo_canvas.h"
#include "panelkit/canvas/canvas.h"
#include "panelkit/canvas/reverb_panel_scene.h"
#include "support/ratio_reporter.h"

namespace corvan::panelkit::bench {
namespace {

using testing::paintReverbPanel;
using testing::reverbPanel;

// The panel's texts alone, as the full paint draws them.
template <typename Surface>
void paintTexts(Surface& surface, const reverbPanel& panel) {
  surface.clear(colorBackground);
  surface.text(14, 24, titleSize, true, alignLeft, colorText, panel.title);
  for (const testing::dialLook& dial : panel.dials) {
    surface.text(dial.x, dial.y - 36, textSize, false, alignCenter, colorLabel, dial.label);
    surface.text(dial.x, dial.y + 42, textSize, true, alignCenter, colorText, dial.valueText);
  }
  surface.text(14, 174.5, textSize, false, alignLeft, colorLabel, panel.algorithm.label);
  surface.text(89, 174.5, textSize, false, alignLeft, colorText, panel.algorithm.text);
}

enum class content { panel, texts };

template <typename Surface>
void paint(Surface& surface, content what, const reverbPanel& panel) {
  if (what == content::panel) {
    paintReverbPanel(surface, panel);
  } else {
    paintTexts(surface, panel);
  }
}

void ours(benchmark::State& state, content what) {
  const int scale = static_cast<int>(state.range(0));
  const int width = 320 * scale, height = 196 * scale;
  std::vector<uint8_t> bytes(static_cast<size_t>(width * height * 4));
  const renderer::Image image = renderer::NewImage(bytes, width, height, width * 4);
  const reverbPanel panel;
  canvas surface;
  for (auto _ : state) {
    // Every paint pass starts with target, as the panel's does.
    surface.target(image, scale);
    paint(surface, what, panel);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
}

void cairo(benchmark::State& state, content what, arcStyle arcs) {
  const int scale = static_cast<int>(state.range(0));
  cairoCanvas surface(320 * scale, 196 * scale, scale, arcs);
  const reverbPanel panel;
  for (auto _ : state) {
    paint(surface, what, panel);
    surface.flush();
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(ours, panel, content::panel)->Name("Paint/ours/320x196")->Arg(1);
BENCHMARK_CAPTURE(cairo, panel, content::panel, arcStyle::polyline)
    ->Name("Paint/cairo/320x196")
    ->Arg(1);
BENCHMARK_CAPTURE(cairo, panel_arcs, content::panel, arcStyle::trueArc)
    ->Name("Paint/cairo_arcs/320x196")
    ->Arg(1);
BENCHMARK_CAPTURE(ours, panel, content::panel)->Name("Paint/ours/640x392")->Arg(2);
BENCHMARK_CAPTURE(cairo, panel, content::panel, arcStyle::polyline)
    ->Name("Paint/cairo/640x392")
    ->Arg(2);
BENCHMARK_CAPTURE(cairo, panel_arcs, content::panel, arcStyle::trueArc)
    ->Name("Paint/cairo_arcs/640x392")
    ->Arg(2);
BENCHMARK_CAPTURE(ours, texts, content::texts)->Name("Text/ours/320x196")->Arg(1);
BENCHMARK_CAPTURE(cairo, texts, content::texts, arcStyle::polyline)
    ->Name("Text/cairo/320x196")
    ->Arg(1);
BENCHMARK_CAPTURE(ours, texts, content::texts)->Name("Text/ours/640x392")->Arg(2);
BENCHMARK_CAPTURE(cairo, texts, content::texts, arcStyle::polyline)
    ->Name("Text/cairo/640x392")
    ->Arg(2);

}  // namespace
}  // namespace corvan::panelkit::bench

int main(int argc, char** argv) {
  return corvan::bench::RunWithRatios(
      argc, argv,
      {{"paint ours / cairo at 320x196 (goal <= 0.7)", "Paint/ours/320x196", "Paint/cairo/320x196"},
       {"paint ours / cairo at 640x392 (goal <= 0.7)", "Paint/ours/640x392", "Paint/cairo/640x392"},
       {"paint ours / cairo with true arcs at 320x196 (goal <= 0.7)", "Paint/ours/320x196",
        "Paint/cairo_arcs/320x196"},
       {"paint ours / cairo with true arcs at 640x392 (goal <= 0.7)", "Paint/ours/640x392",
        "Paint/cairo_arcs/640x392"},
       {"text ours / cairo at 320x196", "Text/ours/320x196", "Text/cairo/320x196"},
       {"text ours / cairo at 640x392", "Text/ours/640x392", "Text/cairo/640x392"}});
}
