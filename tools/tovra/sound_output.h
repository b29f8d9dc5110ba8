// Where a command's sound goes, decided before anything is processed, so that nothing the
// output path names is ever destroyed: "-" is standard output; a symbolic link is followed and
// its target written; a character device or a FIFO is written as a stream, never replaced; a
// regular file is replaced through a temporary file and keeps its permissions; the input
// itself, a read-only file and anything else are refused.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/tovra/wav_file.h"

namespace tovra::tool {

// True for "-", the name of standard output.
bool IsStandardOutput(const std::string& path);

// Opens the output for `channels` channels at `sampleRate`. `inputPath` (may be empty) is the
// file being read, which the output may not be. `frames`, when known, goes into a stream's
// header. Empty on success; otherwise "PATH: reason".
std::string OpenSoundOutput(const std::string& path, const std::string& inputPath, int sampleRate,
                            int channels, std::optional<uint64_t> frames,
                            std::unique_ptr<SoundWriter>* writer);

}  // namespace tovra::tool
