// The editor scene drawn by our renderer and by cairo at both editor sizes, and Clear
// against memset; the ratios are printed after the run, measured in the same process.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "renderer/context.h"
#include "renderer/editor_scene.h"
#include "support/cairo_context.h"
#include "support/ratio_reporter.h"

namespace corvan::renderer::bench {
namespace {

using corvan::bench::CairoContext;

using testing::DrawScene;
using testing::EditorScene;

// Times DrawScene on one scene through two contexts, the renderer's over a byte vector and
// cairo's, and a full clear against memset on buffers of equal size. Buffers, contexts and scenes
// are built before the timed loops. For the scene runs state.range(0) is the scale, which sizes
// the image and the scene alike. The names given at registration are repeated in main's table, so
// a rename has to be made in both places.
void oursScene(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int width = 320 * scale, height = 196 * scale;
  std::vector<uint8_t> bytes(static_cast<size_t>(width * height * 4));
  Image image = NewImage(bytes, width, height, width * 4);
  std::unique_ptr<Context> context = NewContextForImage(&image);
  const auto scene = EditorScene(scale);
  for (auto _ : state) {
    DrawScene(*context, scene);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
}

void cairoScene(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  CairoContext context(320 * scale, 196 * scale);
  const auto scene = EditorScene(scale);
  for (auto _ : state) {
    DrawScene(context, scene);
    // Flushed inside the loop so that drawing cairo may have put off is counted in the same
    // iteration.
    context.Flush();
    benchmark::ClobberMemory();
  }
}

// The larger editor size, 320x196 at scale 2, which is 1,003,520 bytes at four per pixel.
constexpr int ClearWidth = 640, ClearHeight = 392;

void clearImage(benchmark::State& state) {
  std::vector<uint8_t> bytes(ClearWidth * ClearHeight * 4);
  Image image = NewImage(bytes, ClearWidth, ClearHeight, ClearWidth * 4);
  std::unique_ptr<Context> context = NewContextForImage(&image);
  uint8_t shade = 0;
  for (auto _ : state) {
    // The first channel changes on each pass and wraps from 255 to 0, so no clear repeats the
    // colour of the one before.
    context->Clear({shade, 29, 31, 255});
    ++shade;
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  // The product is taken in 64 bits; an int would overflow at 2,140 iterations.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ClearWidth * ClearHeight * 4);
}

void memsetImage(benchmark::State& state) {
  std::vector<uint8_t> bytes(ClearWidth * ClearHeight * 4);
  uint8_t shade = 0;
  for (auto _ : state) {
    // memset repeats one byte through all four channels, so it is a plain fill of the same memory,
    // not the same picture as Clear.
    std::memset(bytes.data(), shade++, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ClearWidth * ClearHeight * 4);
}

// Arg is the scale: 1 gives the 320x196 in the name and 2 gives 640x392.
BENCHMARK(oursScene)->Name("Scene/ours/320x196")->Arg(1);
BENCHMARK(cairoScene)->Name("Scene/cairo/320x196")->Arg(1);
BENCHMARK(oursScene)->Name("Scene/ours/640x392")->Arg(2);
BENCHMARK(cairoScene)->Name("Scene/cairo/640x392")->Arg(2);
BENCHMARK(clearImage)->Name("Clear/640x392");
BENCHMARK(memsetImage)->Name("Memset/640x392");

}  // namespace
}  // namespace corvan::renderer::bench

int main(int argc, char** argv) {
  // Each row holds the label, the measured benchmark and then its reference; swapping the two
  // names would turn the ratio over and make the goal meaningless.
  return corvan::bench::RunWithRatios(
      argc, argv,
      {{"ours / cairo at 320x196 (goal <= 1.0)", "Scene/ours/320x196", "Scene/cairo/320x196"},
       {"ours / cairo at 640x392 (goal <= 1.0)", "Scene/ours/640x392", "Scene/cairo/640x392"},
       {"Clear / memset at 640x392 (goal <= 1.5)", "Clear/640x392", "Memset/640x392"}});
}
