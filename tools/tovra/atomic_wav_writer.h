// A 32-bit float WAV file that is never seen half-written: the writer fills a hidden temporary
// file beside the target (unfinished_file.h), syncs it to the disk and renames it over the
// target only when everything was written; an earlier file of the same name stays untouched
// until then and lends the new one its permissions. The samples go to the file in writes of two
// mebibytes, around the page cache where the file system allows it (O_DIRECT): an offline
// render's output is not read back at once, and copying it into the cache, writing it back on
// the final sync and dropping it again when the file is next replaced cost more processor time
// than everything else a render does outside the plug-in.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/tovra/unfinished_file.h"
#include "tools/tovra/wav_file.h"

namespace tovra::tool {

class AtomicWavWriter final : public SoundWriter {
 public:
  explicit AtomicWavWriter(int channels);
  AtomicWavWriter(const AtomicWavWriter&) = delete;
  AtomicWavWriter& operator=(const AtomicWavWriter&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~AtomicWavWriter() override;

  // The file at `path`. With `replaced` (the status of the file it replaces) the new file gets
  // that file's permissions and, where allowed, its owner; otherwise those of any new file.
  // Empty on success.
  std::string Open(const std::string& path, int sampleRate,
                   const std::optional<struct stat>& replaced = std::nullopt);
  std::string Write(const float* interleaved, size_t frames) override;
  // Writes the header, syncs and closes the file and moves it into place.
  std::string Commit() override;

 private:
  struct FreeBuffer {
    void operator()(unsigned char* bytes) const;
  };

  void discard();
  // `size` bytes from the front of the buffer at the file's end; remembers the first failure.
  void writeOut(size_t size);
  std::string failure(int error) const;

  const size_t channels_;
  const size_t frameBytes_;
  std::string path_;
  UnfinishedFile temporary_;
  int descriptor_ = -1;
  int sampleRate_ = 0;
  bool direct_ = false;  // the descriptor writes around the page cache
  std::unique_ptr<unsigned char, FreeBuffer> buffer_;  // one write's worth, aligned for it
  size_t held_ = 0;       // bytes in buffer_ not yet in the file, always fewer than a write's
  uint64_t written_ = 0;  // bytes in the file, from its start; a whole number of writes
  uint64_t frames_ = 0;   // frames handed to the writer
  std::string failed_;    // the first failure, reported by every later call
};

}  // namespace tovra::tool
