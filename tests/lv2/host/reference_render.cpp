// The test signal, scratch directories and the host tool's reference render.
#include "lv2/host/reference_render.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

namespace corvan::lv2::testing {

// Makes repeatable test input and obtains a reference render by running an external command.
// RenderWithTool ties the helpers together: it saves the input with WriteSignal, has RunCommand
// execute the tool through the shell, then loads the result with ReadSignal. The two WAV files
// have fixed names, so renders sharing a scratch directory use the same paths and must run one
// after another. Problems are reported as test failures rather than exceptions.
StereoSignal TestSignal(size_t frames) {
  StereoSignal signal;
  std::mt19937 generator(22);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  for (size_t i = 0; i < frames; ++i) {
    const bool sounding = i < frames / 2;
    signal.left.push_back(sounding ? noise(generator) : 0.0f);
    signal.right.push_back(
        sounding ? 0.4f * static_cast<float>(std::sin(0.05 * static_cast<double>(i))) : 0.0f);
  }
  return signal;
}

ScratchDirectory::ScratchDirectory(const std::string& name) {
  // The process id keeps test processes running at the same time apart. Within one process the
  // name must differ, because a second object with the same name empties the first one's
  // directory.
  path_ =
      (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // The overload taking an error code reports a failed removal there; an exception leaving a
  // destructor would end the test process.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteSignal(const std::string& path, const StereoSignal& signal) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  std::vector<float> frames;
  for (size_t i = 0; i < signal.Frames(); ++i) {
    frames.push_back(signal.left[i]);
    frames.push_back(signal.right[i]);
  }
  // The count is in frames, not floats: 100 frames means 200 interleaved values in the buffer.
  EXPECT_EQ(sf_writef_float(file, frames.data(), static_cast<sf_count_t>(signal.Frames())),
            static_cast<sf_count_t>(signal.Frames()));
  sf_close(file);
}

StereoSignal ReadSignal(const std::string& path) {
  StereoSignal signal;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  if (file == nullptr) return signal;
  EXPECT_EQ(info.channels, 2) << path;
  EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT) << path;
  std::vector<float> frames(static_cast<size_t>(info.frames) * 2);
  sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  for (size_t i = 0; i + 1 < frames.size(); i += 2) {
    signal.left.push_back(frames[i]);
    signal.right.push_back(frames[i + 1]);
  }
  return signal;
}

CommandResult RunCommand(const std::string& commandLine) {
  CommandResult result;
  FILE* pipe = ::popen(commandLine.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    result.output.append(buffer, read);
  const int status = ::pclose(pipe);
  // pclose returns an encoded wait status, so the exit code has to be extracted. A command ended
  // by a signal gives -1, the same as a pipe that could not be opened.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool HaveTool(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1").status == 0;
}

StereoSignal RenderWithTool(const std::string& scratch, const StereoSignal& input, int classIndex,
                            int block, const std::vector<std::string>& options) {
  const std::string in = scratch + "/reference_in.wav";
  const std::string out = scratch + "/reference_out.wav";
  WriteSignal(in, input);
  std::string command = std::string("'") + TOVRA_TOOL_PATH + "' render '" + in + "' '" + out +
                        "' --bundle '" + TOVRA_BUNDLE_PATH + "' --tail 0 --class " +
                        std::to_string(classIndex) + " --block " + std::to_string(block);
  for (const std::string& option : options) command += " '" + option + "'";
  // popen captures standard output only, so standard error is folded in to make the tool's
  // messages part of the failure text.
  const CommandResult result = RunCommand(command + " 2>&1");
  EXPECT_EQ(result.status, 0) << command << "\n" << result.output;
  return ReadSignal(out);
}

}  // namespace corvan::lv2::testing
