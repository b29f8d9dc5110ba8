// Sound-file reading block by block and writing through a temporary file.
#include "tools/tovra/wav_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

namespace {

// `frames` frames of one channel out of interleaved `from` (`stride` samples a frame).
template <typename Sample, typename Convert>
void spread(const Sample* from, size_t stride, size_t frames, float* to, Convert convert) {
  for (size_t frame = 0; frame < frames; ++frame) to[frame] = convert(from[frame * stride]);
}

}  // namespace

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
    for (size_t destination = 0; destination < destinationCount; ++destination) {
      const size_t source = aheadAt_ * channels + std::min(destination, channels - 1);
      float* to = destinations[destination] + *read;
      if (sixteenBit_) {
        // Exact: every 16-bit value is a float, and the scale is a power of two.
        spread(aheadSixteenBit_.data() + source, channels, taken, to,
               [](short sample) { return static_cast<float>(sample) * (1.0f / 32768.0f); });
      } else {
        spread(ahead_.data() + source, channels, taken, to, [](float sample) { return sample; });
      }
    }
    aheadAt_ += taken;
    position_ += taken;
    *read += taken;
  }
  return "";
}

AtomicWavWriter::~AtomicWavWriter() { discard(); }

void AtomicWavWriter::discard() {
  if (file_ != nullptr) sf_close(file_);
  file_ = nullptr;
  temporary_.Remove();
}

std::string AtomicWavWriter::Open(const std::string& path, int sampleRate, int channels,
                                  const std::optional<struct stat>& replaced) {
  discard();
  path_ = path;
  channels_ = channels;
  // The temporary file lives in the target's directory, so the final rename never crosses a
  // file system and replaces the target in one step.
  int descriptor = -1;
  if (std::string failure = temporary_.Create(path, &descriptor); !failure.empty()) {
    return path + ": " + failure;
  }
  if (replaced) {
    // The file it replaces keeps its permissions and, where the user may give it, its owner.
    if (fchown(descriptor, replaced->st_uid, replaced->st_gid) != 0) {
      // Not allowed for other users' files: the new file is then the user's own.
    }
    fchmod(descriptor, replaced->st_mode & 07777);
  } else {
    // mkstemp makes the file private; a new file gets the permissions of any new file.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
  }

  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  file_ = sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE);
  if (file_ == nullptr) {
    close(descriptor);
    std::string reason = sf_strerror(nullptr);
    discard();
    return path + ": " + reason;
  }
  // No PEAK chunk: it carries the time of writing, and the same render must give the same bytes.
  sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  return "";
}

std::string AtomicWavWriter::Write(const float* interleaved, size_t frames) {
  if (file_ == nullptr) return path_ + ": not open";
  auto count = static_cast<sf_count_t>(frames);
  if (sf_writef_float(file_, interleaved, count) != count) {
    return path_ + ": " + sf_strerror(file_);
  }
  return "";
}

std::string AtomicWavWriter::Commit() {
  if (file_ == nullptr) return path_ + ": not open";
  sf_write_sync(file_);
  int status = sf_close(file_);
  file_ = nullptr;
  if (status != 0) {
    discard();
    return path_ + ": could not finish the file";
  }
  if (std::rename(temporary_.path().c_str(), path_.c_str()) != 0) {
    std::string reason = std::strerror(errno);
    discard();
    return path_ + ": " + reason;
  }
  temporary_.Keep();
  return "";
}

}  // namespace tovra::tool
