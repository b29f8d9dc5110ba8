// Choosing and opening a command's sound output without destroying what its path names.
#include "tools/tovra/sound_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/tovra/atomic_wav_writer.h"
#include "tools/tovra/buffered_sound_writer.h"
#include "tools/tovra/wav_stream.h"

namespace tovra::tool {
namespace {

// Links in a row before the path counts as a loop, as the kernel counts them.
constexpr int kMaximumLinks = 40;

std::string reason(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

// The path with every symbolic link at its end followed, also when the last target does not
// exist yet (a dangling link names the file to create). Empty on success.
std::string followLinks(const std::string& path, std::string* resolved) {
  std::string current = path;
  for (int hops = 0; hops <= kMaximumLinks; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *resolved = current;
      return "";
    }
    std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    ssize_t length = readlink(current.c_str(), target.data(), target.size());
    if (length < 0) return reason(current, errno);
    std::string next(target.data(), static_cast<size_t>(length));
    if (next.empty() || next[0] != '/') {
      size_t slash = current.find_last_of('/');
      if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    }
    current = next;
  }
  return reason(path, ELOOP);
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string openStream(int descriptor, bool owned, const std::string& name, int sampleRate,
                       int channels, std::optional<uint64_t> frames,
                       std::unique_ptr<SoundWriter>* writer) {
  auto stream = std::make_unique<StreamWavWriter>();
  std::string failure = stream->Open(descriptor, owned, name, sampleRate, channels, frames);
  // A stream takes what it is given as it comes: the blocks are gathered into large writes.
  if (failure.empty()) *writer = std::make_unique<BufferedSoundWriter>(std::move(stream), channels);
  return failure;
}

}  // namespace

bool IsStandardOutput(const std::string& path) { return path == "-"; }

std::string OpenSoundOutput(const std::string& path, const std::string& inputPath, int sampleRate,
                            int channels, std::optional<uint64_t> frames,
                            std::unique_ptr<SoundWriter>* writer) {
  struct stat input {};
  const bool haveInput = !inputPath.empty() && stat(inputPath.c_str(), &input) == 0;
  const std::string sameAsInput = ": is the input file, which would be destroyed";

  if (IsStandardOutput(path)) {
    struct stat output {};
    if (haveInput && fstat(STDOUT_FILENO, &output) == 0 && sameFile(output, input)) {
      return "standard output" + sameAsInput;
    }
    return openStream(STDOUT_FILENO, false, "standard output", sampleRate, channels, frames,
                      writer);
  }
  std::string target;
  if (std::string failure = followLinks(path, &target); !failure.empty()) return failure;
  struct stat existing {};
  if (stat(target.c_str(), &existing) != 0) {
    if (errno != ENOENT) return reason(path, errno);
    auto file = std::make_unique<AtomicWavWriter>(channels);
    std::string failure = file->Open(target, sampleRate);
    if (failure.empty()) *writer = std::move(file);
    return failure;
  }
  if (haveInput && sameFile(existing, input)) return path + sameAsInput;
  if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
    int descriptor = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) return reason(path, errno);
    return openStream(descriptor, true, path, sampleRate, channels, frames, writer);
  }
  if (S_ISDIR(existing.st_mode)) return reason(path, EISDIR);
  if (!S_ISREG(existing.st_mode)) return path + ": not a regular file, a device or a pipe";
  // A file nobody may write is refused even where the user could replace it (as root): the
  // read-only mark is the owner's wish.
  if (access(target.c_str(), W_OK) != 0) return reason(path, errno);
  if ((existing.st_mode & 0222) == 0) return reason(path, EACCES);
  auto file = std::make_unique<AtomicWavWriter>(channels);
  std::string failure = file->Open(target, sampleRate, existing);
  if (failure.empty()) *writer = std::move(file);
  return failure;
}

}  // namespace tovra::tool
