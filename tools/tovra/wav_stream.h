// A 32-bit float WAV written front to back into a stream (standard output, a pipe, a device)
// that can be neither sought nor replaced. The header goes first, so it carries the length
// only when the caller knows it in advance; otherwise the RIFF and data sizes say "unknown"
// (0xFFFFFFFF), as streaming writers do, and readers take the data up to the stream's end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/tovra/wav_file.h"

namespace tovra::tool {

class StreamWavWriter final : public SoundWriter {
 public:
  StreamWavWriter() = default;
  StreamWavWriter(const StreamWavWriter&) = delete;
  StreamWavWriter& operator=(const StreamWavWriter&) = delete;
  // Closes the descriptor it opened (never standard output).
  ~StreamWavWriter() override;

  // Writes to `descriptor`, named `name` in messages; `owned` descriptors are closed at the
  // end. Writes the header at once. Empty on success.
  std::string Open(int descriptor, bool owned, const std::string& name, int sampleRate,
                   int channels, std::optional<uint64_t> frames);
  std::string Write(const float* interleaved, size_t frames) override;
  // Flushes; a stream whose length was promised must have received exactly that much.
  std::string Commit() override;

 private:
  std::string writeAll(const void* bytes, size_t size);

  int descriptor_ = -1;
  bool owned_ = false;
  std::string name_;
  int channels_ = 0;
  std::optional<uint64_t> promised_;
  uint64_t written_ = 0;
  std::vector<unsigned char> scratch_;  // little-endian samples of one Write
};

}  // namespace tovra::tool
