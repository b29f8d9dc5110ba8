// Writing a float WAV file through a temporary file, around the page cache where possible.
#include "tools/tovra/atomic_wav_writer.h"

#include <emmintrin.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/tovra/wav_header.h"

namespace tovra::tool {
namespace {

// The file holds the samples as they lie in memory.
static_assert(std::endian::native == std::endian::little);

// One write's size: one huge page of memory, so that the kernel pins one page for a write
// around the cache instead of 512 small ones, where the system hands out huge pages. A whole
// number of the blocks that such writes must be aligned to (4096 bytes, the largest logical
// block size of common disks), in memory, in length and in the file.
constexpr size_t kWriteBytes = 2 * 1024 * 1024;
constexpr size_t kAlignment = 4096;
static_assert(kWriteBytes % kAlignment == 0);

// The buffer is read by the disk's controller, not by the processor again: stores that go
// straight to memory spare the caches and the reads of the lines they would fill, which after
// such a write cost more than the copy itself.
void copyPastCaches(unsigned char* to, const unsigned char* from, size_t bytes) {
  constexpr size_t kVector = sizeof(__m128i);
  const size_t misaligned = reinterpret_cast<uintptr_t>(to) % kVector;
  const size_t head = std::min(bytes, misaligned == 0 ? 0 : kVector - misaligned);
  std::memcpy(to, from, head);
  to += head;
  from += head;
  bytes -= head;
  for (; bytes >= kVector; bytes -= kVector, to += kVector, from += kVector) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
  }
  std::memcpy(to, from, bytes);
}

bool setDirect(int descriptor, bool direct) {
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0) return false;
  return fcntl(descriptor, F_SETFL, direct ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
}

}  // namespace

void AtomicWavWriter::FreeBuffer::operator()(unsigned char* bytes) const { std::free(bytes); }

AtomicWavWriter::AtomicWavWriter(int channels)
    : channels_(static_cast<size_t>(channels)),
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
  buffer_.reset(static_cast<unsigned char*>(std::aligned_alloc(kWriteBytes, kWriteBytes)));
  if (!buffer_) {
    discard();
    return failure(ENOMEM);
  }
  // A hint only: without huge pages the buffer is made of small ones.
  madvise(buffer_.get(), kWriteBytes, MADV_HUGEPAGE);
  // Room for the header, written last, when the length is known.
  held_ = FloatWavFileHeaderBytes(static_cast<int>(channels_));
  std::memset(buffer_.get(), 0, held_);
  written_ = 0;
  frames_ = 0;
  failed_.clear();
  return "";
}

void AtomicWavWriter::writeOut(size_t size) {
  // The streaming stores reach memory before the buffer goes to the kernel.
  _mm_sfence();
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

std::string AtomicWavWriter::Write(const float* interleaved, size_t frames) {
  if (descriptor_ < 0) return path_ + ": not open";
  const auto* from = reinterpret_cast<const unsigned char*>(interleaved);
  size_t bytes = frames * frameBytes_;
  frames_ += frames;
  while (bytes > 0) {
    const size_t taken = std::min(bytes, kWriteBytes - held_);
    copyPastCaches(buffer_.get() + held_, from, taken);
    held_ += taken;
    from += taken;
    bytes -= taken;
    if (held_ == kWriteBytes) {
      writeOut(kWriteBytes);
      held_ = 0;
    }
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
