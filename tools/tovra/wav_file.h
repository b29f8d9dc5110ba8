// Sound files: a reader (through libsndfile) that hands out a file block by block as 32-bit
// floats, so memory does not grow with the file, and the interface of every sound output.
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

// Where finished sound goes: a regular file (AtomicWavWriter) or a stream (StreamWavWriter).
class SoundWriter {
 public:
  virtual ~SoundWriter() = default;
  // Interleaved frames. Empty on success.
  virtual std::string Write(const float* interleaved, size_t frames) = 0;
  // Finishes the sound. Empty on success.
  virtual std::string Commit() = 0;
};

class SoundReader {
 public:
  SoundReader() = default;
  SoundReader(const SoundReader&) = delete;
  SoundReader& operator=(const SoundReader&) = delete;
  ~SoundReader();

  // Empty on success; otherwise "PATH: reason".
  std::string Open(const std::string& path);
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  size_t frames() const { return frames_; }
  // The next `count` frames (fewer at the end), one channel into each of the `destinations`:
  // destination c gets the file's channel c, or its last one where the file has fewer (a mono
  // file feeds every destination). Empty on success; a file that ends before the frames its
  // header promised is an error.
  std::string ReadChannels(float* const* destinations, size_t destinationCount, size_t count,
                           size_t* read);
  // Samples read from the file so far that were NaN or infinite.
  size_t nonFiniteSamples() const { return nonFinite_; }

 private:
  std::string fillAhead();

  std::string path_;
  SNDFILE* file_ = nullptr;
  int sampleRate_ = 0;
  int channels_ = 0;
  size_t frames_ = 0;
  size_t position_ = 0;  // frames handed out
  size_t nonFinite_ = 0;
  // 16-bit PCM is read as it is stored and scaled while it is spread over the channels: one
  // pass over the samples instead of libsndfile's conversion and a copy after it.
  bool sixteenBit_ = false;
  // Frames read from the file ahead of the caller, so that the file is read in large pieces
  // whatever the block size; frame aheadAt_ is the next one handed out. One of the two holds
  // them, after the file's sample format.
  std::vector<float> ahead_;
  std::vector<short> aheadSixteenBit_;
  size_t aheadAt_ = 0;
  size_t aheadFrames_ = 0;
};

}  // namespace tovra::tool
