// Sound files through libsndfile: a whole file read into memory as 32-bit floats, and a
// writer that never leaves a half-written file behind. It writes a hidden temporary file
// beside the target and renames it over the target only when everything was written; an
// earlier file of the same name stays untouched until then.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

namespace tovra::tool {

struct Audio {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, frames × channels
  size_t frames() const {
    return channels == 0 ? 0 : samples.size() / static_cast<size_t>(channels);
  }
};

// Empty on success; otherwise "PATH: reason".
std::string ReadSoundFile(const std::string& path, Audio* audio);

class AtomicWavWriter {
 public:
  AtomicWavWriter() = default;
  AtomicWavWriter(const AtomicWavWriter&) = delete;
  AtomicWavWriter& operator=(const AtomicWavWriter&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~AtomicWavWriter();

  // A 32-bit float WAV file with `channels` channels. Empty on success.
  std::string Open(const std::string& path, int sampleRate, int channels);
  // Interleaved frames. Empty on success.
  std::string Write(const float* interleaved, size_t frames);
  // Closes the file and moves it into place. Empty on success.
  std::string Commit();

 private:
  void discard();

  std::string path_;
  std::string temporary_;
  SNDFILE* file_ = nullptr;
  int channels_ = 0;
};

}  // namespace tovra::tool
