// A float WAV written front to back into a stream that cannot seek.
#include "tools/tovra/wav_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tovra::tool {
namespace {

void put32(std::vector<unsigned char>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

void put16(std::vector<unsigned char>& out, uint16_t value) {
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

void putTag(std::vector<unsigned char>& out, const char* tag) {
  for (int index = 0; index < 4; ++index) out.push_back(static_cast<unsigned char>(tag[index]));
}

constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;
constexpr uint32_t kHeaderBytesAfterRiffSize = 4 + 8 + 18 + 8 + 4 + 8;  // WAVE, fmt, fact, data

}  // namespace

std::vector<unsigned char> FloatWavHeader(int sampleRate, int channels,
                                          std::optional<uint64_t> frames) {
  const auto blockAlign = static_cast<uint32_t>(channels) * 4;
  uint32_t dataBytes = kUnknownSize, riffBytes = kUnknownSize, factFrames = kUnknownSize;
  if (frames && *frames * blockAlign <= kUnknownSize - kHeaderBytesAfterRiffSize) {
    dataBytes = static_cast<uint32_t>(*frames * blockAlign);
    riffBytes = kHeaderBytesAfterRiffSize + dataBytes;
    factFrames = static_cast<uint32_t>(*frames);
  }
  std::vector<unsigned char> header;
  putTag(header, "RIFF");
  put32(header, riffBytes);
  putTag(header, "WAVE");
  putTag(header, "fmt ");
  put32(header, 18);
  put16(header, 3);  // IEEE float
  put16(header, static_cast<uint16_t>(channels));
  put32(header, static_cast<uint32_t>(sampleRate));
  put32(header, static_cast<uint32_t>(sampleRate) * blockAlign);
  put16(header, static_cast<uint16_t>(blockAlign));
  put16(header, 32);
  put16(header, 0);  // no extension
  putTag(header, "fact");
  put32(header, 4);
  put32(header, factFrames);
  putTag(header, "data");
  put32(header, dataBytes);
  return header;
}

StreamWavWriter::~StreamWavWriter() {
  if (owned_ && descriptor_ >= 0) close(descriptor_);
}

std::string StreamWavWriter::writeAll(const void* bytes, size_t size) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  while (size > 0) {
    ssize_t done = write(descriptor_, at, size);
    if (done < 0 && errno == EINTR) continue;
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
    for (int byte = 0; byte < 4; ++byte) {
      scratch_[index * 4 + static_cast<size_t>(byte)] =
          static_cast<unsigned char>(bits >> (8 * byte));
    }
  }
  written_ += frames;
  return writeAll(scratch_.data(), scratch_.size());
}

std::string StreamWavWriter::Commit() {
  if (promised_ && *promised_ != written_) {
    return name_ + ": " + std::to_string(written_) + " frames written, " +
           std::to_string(*promised_) + " announced";
  }
  return "";
}

}  // namespace tovra::tool
