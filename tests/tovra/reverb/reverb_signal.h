// A deterministic stereo test signal and a runner for the per-sample reference, shared by the
// reverb engine's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tovra/reverb/reverb_dsp.h"

namespace tovra::reverb::testing {

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
};

// An impulse (1 left, -0.5 right) at frame 0, a noise burst up to `noiseEnd` from a fixed
// 32-bit linear congruential generator (each value a multiple of 2^-23 in [-1, 1), so exact
// as a float), then silence up to `frames`.
inline Stereo impulseNoiseSilence(int frames, int noiseEnd) {
  Stereo s{std::vector<float>(static_cast<std::size_t>(frames)),
           std::vector<float>(static_cast<std::size_t>(frames))};
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<std::int32_t>(state) >> 8) * 0x1p-23f;
  };
  s.left[0] = 1.0f;
  s.right[0] = -0.5f;
  for (int i = 1; i < noiseEnd && i < frames; ++i) {
    s.left[static_cast<std::size_t>(i)] = next();
    s.right[static_cast<std::size_t>(i)] = next();
  }
  return s;
}

// Every algorithm of the table; with `outsiders`, also a value past its end and one before its
// start, which pass only the direct share.
enum class Outsiders { without, with };
inline std::vector<Algorithm> everyAlgorithm(Outsiders outsiders = Outsiders::without) {
  std::vector<Algorithm> algorithms;
  for (const AlgorithmDescriptor& row : kAlgorithms) algorithms.push_back(row.algorithm);
  if (outsiders == Outsiders::with) {
    algorithms.push_back(static_cast<Algorithm>(kAlgorithmCount));
    algorithms.push_back(static_cast<Algorithm>(-1));
  }
  return algorithms;
}

inline std::string nameOf(Algorithm algorithm) {
  return "algorithm " + std::to_string(static_cast<int>(algorithm));
}

// n calls of sample, from `first` on.
inline void runSamples(reverbDSP& dsp, Algorithm algorithm, const Stereo& in, Stereo& out,
                       float mix, std::size_t first, std::size_t n) {
  for (std::size_t i = first; i < first + n; ++i) {
    const Frame f = dsp.sample(algorithm, in.left[i], in.right[i], mix);
    out.left[i] = f.left;
    out.right[i] = f.right;
  }
}

}  // namespace tovra::reverb::testing
