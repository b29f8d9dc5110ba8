// The tone command: a short dry test signal written as a sound file.
#include "tools/tovra/tone_command.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "tools/tovra/arguments.h"
#include "tools/tovra/sound_output.h"

namespace tovra::tool {
namespace {

// Clicks first, then the chord, then one last click close to the end, so that the reverb of
// the last click is what rings on after the signal stops.
constexpr double kSeconds = 2.5;
constexpr double kClickTimes[] = {0.0, 0.3, 0.6, 2.3};
constexpr double kClickSeconds = 0.012;
constexpr double kChordStart = 0.9;
constexpr double kChordDecaySeconds = 1.2;                              // to 60 dB below its start
constexpr double kChordFrequencies[] = {220.0, 277.18, 329.63, 440.0};  // A, C#, E, A

}  // namespace

Audio MakeTestTone(int sampleRate) {
  Audio audio;
  audio.sampleRate = sampleRate;
  audio.channels = 1;
  const double rate = sampleRate;
  const auto frames = static_cast<size_t>(kSeconds * rate);
  audio.samples.assign(frames, 0.0f);
  // Clicks: a burst of fixed pseudo-random noise with a fast exponential decay.
  uint32_t seed = 0x1234567u;
  for (double start : kClickTimes) {
    auto first = static_cast<size_t>(start * rate);
    auto length = static_cast<size_t>(kClickSeconds * rate);
    for (size_t index = 0; index < length && first + index < frames; ++index) {
      seed = seed * 1664525u + 1013904223u;
      double noise = static_cast<double>(static_cast<int32_t>(seed)) / 2147483648.0;
      double envelope = std::exp(-static_cast<double>(index) / (0.002 * rate));
      audio.samples[first + index] += static_cast<float>(0.5 * noise * envelope);
    }
  }
  // The chord: a soft attack, then an exponential decay.
  auto chordFirst = static_cast<size_t>(kChordStart * rate);
  for (size_t index = chordFirst; index < frames; ++index) {
    double t = static_cast<double>(index - chordFirst) / rate;
    double envelope = std::min(1.0, t / 0.005) * std::exp(-t * 6.9 / kChordDecaySeconds);
    double sum = 0;
    for (double frequency : kChordFrequencies) {
      sum += std::sin(2.0 * std::numbers::pi * frequency * t);
    }
    audio.samples[index] += static_cast<float>(0.12 * envelope * sum);
  }
  return audio;
}

int RunTone(const std::vector<std::string>& words, std::FILE* out, std::FILE* errors) {
  const auto fail = CommandFailure(errors, "tone");
  Arguments arguments;
  if (std::string failure = arguments.Parse(words, {"rate"}); !failure.empty()) {
    return fail(failure);
  }
  if (arguments.positional().size() != 1) return fail("expected OUT.wav");
  long rate = 48000;
  if (std::string failure =
          ParseInteger("rate", arguments.last("rate", "48000"), 8000, 384000, &rate);
      !failure.empty()) {
    return fail(failure);
  }
  Audio audio = MakeTestTone(static_cast<int>(rate));
  const std::string& path = arguments.positional()[0];
  std::unique_ptr<SoundWriter> writer;
  std::string failure = OpenSoundOutput(path, "", audio.sampleRate, 1, audio.frames(), &writer);
  if (failure.empty()) failure = writer->Write(audio.samples.data(), audio.frames());
  if (failure.empty()) failure = writer->Commit();
  if (!failure.empty()) return fail(failure);
  std::fprintf(IsStandardOutput(path) ? stderr : out, "%s: %.2f s test signal, mono, %ld Hz\n",
               path.c_str(), static_cast<double>(audio.frames()) / static_cast<double>(rate), rate);
  return 0;
}

}  // namespace tovra::tool
