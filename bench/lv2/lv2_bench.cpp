// Cost of one 512-frame run of the LV2 binary (loaded with dlopen and driven through its
// descriptor, as a host drives it) against the bare block engine over the same frames with the
// same settings, per algorithm, at 48 kHz stereo. The ratio printed after the runs is the
// adapter's overhead.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dsp/flush_denormals.h"
#include "lv2/core/lv2.h"
#include "support/noise.h"
#include "support/ratio_reporter.h"
#include "tovra/reverb/reverb_dsp.h"

namespace {

// Registers two benchmarks per algorithm, one driving the plugin and one the engine, and hands
// their names to RunWithRatios as pairs. Both take the algorithm index as state.range(0), do their
// set-up before the timed loop and process the same two noise blocks. The plugin reads its
// settings through connected ports in milliseconds and percent, while the engine gets the same
// values converted to seconds and a fraction. A change to one side's input or settings has to be
// made on the other too, or the ratio compares different work.
constexpr double kRate = 48000;
constexpr uint32_t kBlock = 512;
constexpr float kT60 = 500;  // ms
constexpr float kMix = 30;   // %

using corvan::bench::noise;

// The static is initialised on the first call only, so every benchmark shares one load, and a
// failed load is remembered as null too. The descriptor lives inside the library, so the pointer
// is good only while the library stays mapped; nothing here closes it.
const LV2_Descriptor* normalClass() {
  static const LV2_Descriptor* descriptor = []() -> const LV2_Descriptor* {
    void* library = dlopen(TOVRA_LV2_BINARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) return nullptr;
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
    return entry != nullptr ? entry(0) : nullptr;
  }();
  return descriptor;
}

void BM_LV2Run(benchmark::State& state) {
  const LV2_Descriptor* descriptor = normalClass();
  if (descriptor == nullptr) {
    state.SkipWithError("cannot load " TOVRA_LV2_BINARY);
    return;
  }
  // LV2 feature lists end with a null pointer, so this one offers the plugin no features.
  const LV2_Feature* features[] = {nullptr};
  LV2_Handle handle = descriptor->instantiate(descriptor, kRate, "", features);
  std::vector<float> left = noise(kBlock, 1), right = noise(kBlock, 2);
  std::vector<float> outLeft(kBlock), outRight(kBlock);
  float t60 = kT60, mix = kMix, algorithm = static_cast<float>(state.range(0));
  // The position in this array is the port index: 0 and 1 inputs, 2 and 3 outputs, 4 to 6
  // controls. LV2 control ports are single floats, hence the float algorithm. The plugin is given
  // addresses, so these variables must outlive the last run.
  float* ports[] = {left.data(), right.data(), outLeft.data(), outRight.data(),
                    &t60,        &mix,         &algorithm};
  for (uint32_t port = 0; port < 7; ++port) descriptor->connect_port(handle, port, ports[port]);
  descriptor->activate(handle);
  for (auto _ : state) {
    descriptor->run(handle, kBlock);
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
  }
  descriptor->deactivate(handle);
  descriptor->cleanup(handle);
}

void BM_BareEngine(benchmark::State& state) {
  const int algorithm = static_cast<int>(state.range(0));
  tovra::reverb::reverbDSP dsp;
  dsp.setRate(kRate);
  // 500 ms becomes 0.5 s here, and the 30 % mix becomes 0.3 in the process call.
  dsp.setT60(kT60 * 0.001f);
  const std::vector<float> left = noise(kBlock, 1), right = noise(kBlock, 2);
  std::vector<float> outLeft(kBlock), outRight(kBlock);
  for (auto _ : state) {
    // Built inside the loop, so its cost is counted once per block in the reference.
    const corvan::dsp::ScopedFlushDenormals guard;
    dsp.process(static_cast<tovra::reverb::Algorithm>(algorithm), left.data(), right.data(),
                outLeft.data(), outRight.data(), static_cast<int>(kBlock), kMix * 0.01f);
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // One name per algorithm: the ratios pair benchmarks by name.
  std::vector<corvan::bench::Ratio> ratios;
  for (int algorithm = 0; algorithm < tovra::reverb::kAlgorithmCount; ++algorithm) {
    const std::string ours = "BM_LV2Run_algorithm" + std::to_string(algorithm);
    const std::string reference = "BM_BareEngine_algorithm" + std::to_string(algorithm);
    benchmark::RegisterBenchmark(ours.c_str(), BM_LV2Run)->Arg(algorithm);
    benchmark::RegisterBenchmark(reference.c_str(), BM_BareEngine)->Arg(algorithm);
    ratios.push_back({"LV2 run / bare engine, algorithm " + std::to_string(algorithm) +
                          " (adapter and processor around the engine)",
                      ours, reference});
  }
  return corvan::bench::RunWithRatios(argc, argv, ratios);
}
