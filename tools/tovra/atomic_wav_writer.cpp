// Writing a float WAV file through a temporary file, around the page cache where possible.
#include "tools/tovra/atomic_wav_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "tools/tovra/wav_header.h"

namespace tovra::tool {
namespace {

// The file holds the samples as they lie in memory.
static_assert(std::endian::native == std::endian::little);

// One write's size, and the alignment of its address, its length and its place in the file
// that writes around the page cache need (the largest logical block size of common disks).
constexpr size_t kWriteBytes = 1024 * 1024;
constexpr size_t kAlignment = 4096;
static_assert(kWriteBytes % kAlignment == 0);

size_t roundUp(size_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

bool setDirect(int descriptor, bool direct) {
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0) return false;
  return fcntl(descriptor, F_SETFL, direct ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
}

}  // namespace

void AtomicWavWriter::FreeBuffer::operator()(unsigned char* bytes) const { std::free(bytes); }

AtomicWavWriter::AtomicWavWriter(int channels)
    : SoundWriter(channels),
      channels_(static_cast<size_t>(channels)),
      frameBytes_(static_cast<size_t>(channels) * sizeof(float)) {}

AtomicWavWriter::~AtomicWavWriter() { discard(); }

void AtomicWavWriter::discard() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
  temporary_.Remove();
}

std::string AtomicWavWriter::failure(int error) const {
  return path_ + ": " + std::strerror(error);
}

std::string AtomicWavWriter::Open(const std::string& path, int sampleRate,
                                  const std::optional<struct stat>& replaced) {
  discard();
  path_ = path;
  sampleRate_ = sampleRate;
  // The temporary file lives in the target's directory, so the final rename never crosses a
  // file system and replaces the target in one step.
  if (std::string reason = temporary_.Create(path, &descriptor_); !reason.empty()) {
    return path + ": " + reason;
  }
  if (replaced) {
    // The file it replaces keeps its permissions and, where the user may give it, its owner.
    if (fchown(descriptor_, replaced->st_uid, replaced->st_gid) != 0) {
      // Not allowed for other users' files: the new file is then the user's own.
    }
    fchmod(descriptor_, replaced->st_mode & 07777);
  } else {
    // mkstemp makes the file private; a new file gets the permissions of any new file.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor_, 0666 & ~mask);
  }
  // Where the file system cannot write around the cache, the file is written through it.
  direct_ = setDirect(descriptor_, true);
  capacity_ = kWriteBytes + kAlignment;
  buffer_.reset(static_cast<unsigned char*>(std::aligned_alloc(kAlignment, capacity_)));
  if (!buffer_) {
    discard();
    return failure(ENOMEM);
  }
  // Room for the header, written last, when the length is known.
  held_ = FloatWavFileHeaderBytes(static_cast<int>(channels_));
  std::memset(buffer_.get(), 0, held_);
  written_ = 0;
  frames_ = 0;
  failed_.clear();
  return "";
}

void AtomicWavWriter::writeOut(size_t size) {
  size_t done = 0;
  while (failed_.empty() && done < size) {
    const ssize_t count =
        pwrite(descriptor_, buffer_.get() + done, size - done, static_cast<off_t>(written_ + done));
    if (count < 0 && errno == EINTR) continue;
    // A file system may take the flag and still refuse such a write: then through the cache.
    if (count < 0 && errno == EINVAL && direct_ && setDirect(descriptor_, false)) {
      direct_ = false;
      continue;
    }
    if (count <= 0) {
      failed_ = failure(count < 0 ? errno : EIO);
      return;
    }
    done += static_cast<size_t>(count);
  }
  written_ += done;
}

float* AtomicWavWriter::Claim(size_t frames) {
  const size_t needed = held_ + frames * frameBytes_;
  if (needed > capacity_) {
    // A block larger than the room after a full write: the buffer grows, once per render.
    const size_t capacity = roundUp(needed);
    std::unique_ptr<unsigned char, FreeBuffer> larger(
        static_cast<unsigned char*>(std::aligned_alloc(kAlignment, capacity)));
    if (!larger) throw std::bad_alloc();
    std::memcpy(larger.get(), buffer_.get(), held_);
    buffer_ = std::move(larger);
    capacity_ = capacity;
  }
  // The header's and the frames' sizes are whole floats, so the samples lie aligned.
  return reinterpret_cast<float*>(buffer_.get() + held_);
}

std::string AtomicWavWriter::Advance(size_t frames) {
  if (descriptor_ < 0) return path_ + ": not open";
  held_ += frames * frameBytes_;
  frames_ += frames;
  if (held_ >= kWriteBytes) {
    writeOut(kWriteBytes);
    held_ -= kWriteBytes;
    std::memmove(buffer_.get(), buffer_.get() + kWriteBytes, held_);
  }
  return failed_;
}

std::string AtomicWavWriter::Write(const float* interleaved, size_t frames) {
  if (descriptor_ < 0) return path_ + ": not open";
  // In pieces that fit the buffer as it is.
  const size_t piece = std::max<size_t>(1, kWriteBytes / frameBytes_);
  while (frames > 0) {
    const size_t taken = std::min(frames, piece);
    std::memcpy(Claim(taken), interleaved, taken * frameBytes_);
    if (std::string reason = Advance(taken); !reason.empty()) return reason;
    interleaved += taken * channels_;
    frames -= taken;
  }
  return failed_;
}

std::string AtomicWavWriter::Commit() {
  if (descriptor_ < 0) return path_ + ": not open";
  // The rest is no whole number of aligned blocks, and the header is a few bytes at the start.
  if (direct_ && !setDirect(descriptor_, false)) failed_ = failure(errno);
  direct_ = false;
  if (failed_.empty()) writeOut(held_);
  held_ = 0;
  const std::vector<unsigned char> header =
      FloatWavFileHeader(sampleRate_, static_cast<int>(channels_), frames_);
  if (failed_.empty()) {
    const ssize_t count = pwrite(descriptor_, header.data(), header.size(), 0);
    if (count != static_cast<ssize_t>(header.size())) failed_ = failure(count < 0 ? errno : EIO);
  }
  // On the disk before it takes the target's name, so that a crash leaves the old file or the
  // whole new one.
  if (failed_.empty() && fsync(descriptor_) != 0) failed_ = failure(errno);
  const int closed = close(descriptor_);
  descriptor_ = -1;
  if (failed_.empty() && closed != 0) failed_ = path_ + ": could not finish the file";
  if (failed_.empty() && std::rename(temporary_.path().c_str(), path_.c_str()) != 0) {
    failed_ = failure(errno);
  }
  if (!failed_.empty()) {
    discard();
    return failed_;
  }
  temporary_.Keep();
  return "";
}

}  // namespace tovra::tool
