// A float WAV written front to back into a stream that cannot seek.
#include "tools/tovra/wav_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/tovra/wav_header.h"

namespace tovra::tool {

// Sends a float WAV to a descriptor strictly in order: Open stores the target and sends the
// header, Write converts and sends samples, and Commit checks the frame total. Open must come
// first, as it sets the descriptor and channel count. Errors come back as non-empty strings.
StreamWavWriter::~StreamWavWriter() {
  if (owned_ && descriptor_ >= 0) close(descriptor_);
}

std::string StreamWavWriter::writeAll(const void* bytes, size_t size) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  while (size > 0) {
    // A pipe may take only part of the bytes, so the loop resumes after those accepted.
    ssize_t done = write(descriptor_, at, size);
    if (done < 0 && errno == EINTR) continue;
    // A zero result sets no errno, so EIO stands in and the loop ends instead of spinning.
    if (done <= 0) return name_ + ": " + std::strerror(done < 0 ? errno : EIO);
    at += done;
    size -= static_cast<size_t>(done);
  }
  return "";
}

std::string StreamWavWriter::Open(int descriptor, bool owned, const std::string& name,
                                  int sampleRate, int channels, std::optional<uint64_t> frames) {
  descriptor_ = descriptor;
  owned_ = owned;
  name_ = name;
  channels_ = channels;
  promised_ = frames;
  std::vector<unsigned char> header = FloatWavHeader(sampleRate, channels, frames);
  return writeAll(header.data(), header.size());
}

std::string StreamWavWriter::Write(const float* interleaved, size_t frames) {
  const size_t samples = frames * static_cast<size_t>(channels_);
  scratch_.resize(samples * 4);
  for (size_t index = 0; index < samples; ++index) {
    uint32_t bits = 0;
    std::memcpy(&bits, &interleaved[index], 4);
    // Shifting fixes the byte order on any host: 1.0f, 0x3F800000, goes out as 00 00 80 3F.
    for (int byte = 0; byte < 4; ++byte) {
      scratch_[index * 4 + static_cast<size_t>(byte)] =
          static_cast<unsigned char>(bits >> (8 * byte));
    }
  }
  written_ += frames;
  return writeAll(scratch_.data(), scratch_.size());
}

std::string StreamWavWriter::Commit() {
  // Without a promised length any total passes.
  if (promised_ && *promised_ != written_) {
    return name_ + ": " + std::to_string(written_) + " frames written, " +
           std::to_string(*promised_) + " announced";
  }
  return "";
}

}  // namespace tovra::tool
