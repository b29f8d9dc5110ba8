// Sound-file reading block by block.
#include "tools/tovra/wav_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "tools/tovra/interleaving.h"

namespace tovra::tool {
namespace {

// How much of the input one read from the file takes.
constexpr size_t kReadAheadBytes = 64 * 1024;

}  // namespace

SoundReader::~SoundReader() {
  if (file_ != nullptr) sf_close(file_);
}

std::string SoundReader::Open(const std::string& path) {
  path_ = path;
  SF_INFO info{};
  file_ = sf_open(path.c_str(), SFM_READ, &info);
  if (file_ == nullptr) return path + ": " + sf_strerror(nullptr);
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
    return path + ": not a readable sound file";
  }
  sampleRate_ = info.samplerate;
  channels_ = info.channels;
  frames_ = static_cast<size_t>(info.frames);
  // Only where libsndfile's own float conversion is exactly the sample times 2^-15, as it is
  // for the plain PCM of WAV files; every other format goes through that conversion.
  const int container = info.format & SF_FORMAT_TYPEMASK;
  sixteenBit_ = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 &&
                (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX);
  return "";
}

std::string SoundReader::fillAhead() {
  const auto channels = static_cast<size_t>(channels_);
  const size_t sampleBytes = sixteenBit_ ? sizeof(short) : sizeof(float);
  const size_t capacity = std::max<size_t>(1, kReadAheadBytes / (channels * sampleBytes));
  const size_t wanted = std::min(capacity, frames_ - position_);
  sf_count_t got = 0;
  if (sixteenBit_) {
    aheadSixteenBit_.resize(capacity * channels);
    got = sf_readf_short(file_, aheadSixteenBit_.data(), static_cast<sf_count_t>(wanted));
  } else {
    ahead_.resize(capacity * channels);
    got = sf_readf_float(file_, ahead_.data(), static_cast<sf_count_t>(wanted));
    // Counted once per sample of the file, however many destinations a sample feeds.
    size_t nonFinite = 0;
    for (size_t index = 0; index < wanted * channels; ++index) {
      uint32_t bits = 0;
      std::memcpy(&bits, &ahead_[index], sizeof(bits));
      nonFinite += (bits & 0x7F800000u) == 0x7F800000u ? 1 : 0;
    }
    nonFinite_ += nonFinite;
  }
  if (got != static_cast<sf_count_t>(wanted)) return path_ + ": the file ends early";
  aheadAt_ = 0;
  aheadFrames_ = wanted;
  return "";
}

std::string SoundReader::ReadChannels(float* const* destinations, size_t destinationCount,
                                      size_t count, size_t* read) {
  *read = 0;
  if (file_ == nullptr) return path_ + ": not open";
  const auto channels = static_cast<size_t>(channels_);
  while (*read < count && position_ < frames_) {
    if (aheadAt_ == aheadFrames_) {
      if (std::string failure = fillAhead(); !failure.empty()) return failure;
    }
    const size_t taken = std::min(count - *read, aheadFrames_ - aheadAt_);
    // The file's channels into the first destinations, then its last one into the rest.
    const size_t fed = std::min(channels, destinationCount);
    const size_t first = aheadAt_ * channels;
    if (sixteenBit_) {
      Deinterleave(aheadSixteenBit_.data() + first, channels, taken, destinations, fed, *read);
    } else {
      Deinterleave(ahead_.data() + first, channels, taken, destinations, fed, *read);
    }
    for (size_t destination = fed; destination < destinationCount; ++destination) {
      std::memcpy(destinations[destination] + *read, destinations[fed - 1] + *read,
                  taken * sizeof(float));
    }
    aheadAt_ += taken;
    position_ += taken;
    *read += taken;
  }
  return "";
}

}  // namespace tovra::tool
