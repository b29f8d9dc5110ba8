// The reference side of every comparison: a stereo float WAV test signal, and the VST3 bundle
// rendered through the host tool (`tovra render`) with the same values and block size.
#pragma once

#include <string>
#include <vector>

namespace corvan::lv2::testing {

inline constexpr int kRate = 48000;

// Interleaved stereo frames.
struct StereoSignal {
  std::vector<float> left;
  std::vector<float> right;
  size_t Frames() const { return left.size(); }
};

// Noise on the left, a sine on the right for the first half, then silence for the tail.
StereoSignal TestSignal(size_t frames);

// A directory of its own under the system's temporary directory, removed with the object.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// 32-bit float WAV files; reading fails the test with the file's name.
void WriteSignal(const std::string& path, const StereoSignal& signal);
StereoSignal ReadSignal(const std::string& path);

// `tovra render` of `input` through class `classIndex` of the VST3 bundle at `block` frames a
// call, no tail, with `options` (--set/--program words) appended.
StereoSignal RenderWithTool(const std::string& scratch, const StereoSignal& input, int classIndex,
                            int block, const std::vector<std::string>& options);

// Runs a command line through the shell, returning its exit status and standard output.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult RunCommand(const std::string& commandLine);

// Whether an executable of this name is on PATH.
bool HaveTool(const std::string& name);

}  // namespace corvan::lv2::testing
