// The engine's output at 48 kHz against a stored regression file, so that later changes to the
// arithmetic cannot pass unnoticed. The file is written by the disabled test below (see
// tests/data/reverb/README.md for the command).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dsp/flush_denormals.h"
#include "tovra/reverb/reverb_dsp.h"
#include "tovra/reverb/reverb_signal.h"

namespace tovra::reverb {
namespace {

// Two windows per algorithm: the first 2048 frames (the network's combs are still silent
// there) and 2048 frames from 8192 on, where every reverberator's tail is running.
constexpr std::size_t kWindowStarts[] = {0, 8192};
constexpr std::size_t kWindowFrames = 2048;
constexpr std::size_t kFrames = 8192 + kWindowFrames;

const std::string kPath = std::string(TOVRA_TEST_DATA_DIR) + "/reverb/reverb_48k.f32";

// The output of `sample` for the five algorithms the file was made with, at 48 kHz, T60 0.5 s,
// mix 0.3, for the shared test signal (noise up to frame 6000): per algorithm and window, left
// and right per frame. An algorithm added later is not in the file.
std::vector<float> render() {
  corvan::dsp::ScopedFlushDenormals guard;
  const testing::Stereo in = testing::impulseNoiseSilence(kFrames, 6000);
  std::vector<float> out;
  for (Algorithm algorithm : {Algorithm::network, Algorithm::jc, Algorithm::prc,
                              Algorithm::networkJcBlend, Algorithm::prcJcBlend}) {
    reverbDSP dsp;
    dsp.setRate(48000);
    dsp.setT60(0.5f);
    testing::Stereo result = in;
    testing::runSamples(dsp, algorithm, in, result, 0.3f, 0, kFrames);
    for (std::size_t start : kWindowStarts) {
      for (std::size_t i = start; i < start + kWindowFrames; ++i) {
        out.push_back(result.left[i]);
        out.push_back(result.right[i]);
      }
    }
  }
  return out;
}

TEST(ReverbRegression, SampleMatchesTheStoredOutput) {
  std::ifstream file(kPath, std::ios::binary);
  ASSERT_TRUE(file) << "missing " << kPath;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  const std::vector<float> actual = render();
  ASSERT_EQ(bytes.size(), actual.size() * sizeof(float));
  std::vector<float> expected(actual.size());
  std::memcpy(expected.data(), bytes.data(), bytes.size());  // little-endian, as written
  const std::size_t perAlgorithm = std::size(kWindowStarts) * kWindowFrames * 2;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (std::memcmp(&actual[i], &expected[i], sizeof(float)) != 0) {
      const std::size_t inAlgorithm = i % perAlgorithm;
      FAIL() << "algorithm " << i / perAlgorithm << ", window " << inAlgorithm / (kWindowFrames * 2)
             << ", frame " << inAlgorithm % (kWindowFrames * 2) / 2
             << (i % 2 == 0 ? " left" : " right") << ": stored " << expected[i] << ", now "
             << actual[i];
    }
  }
}

// Regenerates the file from the current per-sample step. Run only on purpose.
TEST(ReverbRegression, DISABLED_WriteFile) {
  const std::vector<float> out = render();
  std::ofstream file(kPath, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()),
             static_cast<std::streamsize>(out.size() * sizeof(float)));
  ASSERT_TRUE(file) << "cannot write " << kPath;
}

}  // namespace
}  // namespace tovra::reverb
