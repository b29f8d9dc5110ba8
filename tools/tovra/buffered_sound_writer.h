// Gathers the small blocks a render produces into large writes: one system call per 64 KiB or
// more instead of one per block, which is most of a render's time outside the plug-in. The
// sound reaches the writer it wraps unchanged, in the same order; Commit hands over what is
// left first, so the wrapped writer's own finishing (a regular file's sync and rename) still
// comes after the last sample.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/tovra/wav_file.h"

namespace tovra::tool {

// The least a write to the wrapped writer carries, except the last one.
inline constexpr size_t kSoundWriteBytes = 64 * 1024;

class BufferedSoundWriter final : public SoundWriter {
 public:
  BufferedSoundWriter(std::unique_ptr<SoundWriter> inner, int channels);
  std::string Write(const float* interleaved, size_t frames) override;
  std::string Commit() override;

 private:
  std::string flush();

  std::unique_ptr<SoundWriter> inner_;
  size_t channels_;
  size_t capacityFrames_;
  std::vector<float> pending_;  // interleaved, whole frames only
};

}  // namespace tovra::tool
