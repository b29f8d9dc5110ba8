// The tool tests' runner: scratch directories, running tovra and small sound files.
#include "tool/tool_runner.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tovra::tool::testing {

// Gives the tool tests a temporary directory that cleans up after itself, a way to run a program
// and capture what it prints, and helpers that load and store sound files through libsndfile.
// RunTool hands its words to RunProgram, which starts a child process, waits for it and reads its
// two output files back into a ToolResult. The sound helpers and the constructor here throw on
// failure, while a program's failure is reported through the result's status.
Scratch::Scratch() {
  // mkdtemp overwrites the six X characters in place, so the string must be writable and
  // afterwards holds the real directory name.
  std::string pattern = (std::filesystem::temp_directory_path() / "tovra-tool-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
}

Scratch::~Scratch() {
  std::error_code ignored;
  // The overload with an error code does not report a failed removal by throwing, which matters in
  // a destructor.
  std::filesystem::remove_all(directory_, ignored);
}

std::vector<std::string> Scratch::files() const {
  std::vector<std::string> names;
  // Does not descend: a subdirectory counts as one name. The order of the names is unspecified.
  for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

ToolResult RunTool(const std::vector<std::string>& arguments) {
  return RunProgram(TOVRA_TOOL, arguments);
}

ToolResult RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  // Separate from the caller's scratch directory, so the captured output never appears in its
  // files(). It is deleted on return, after both texts have been copied into the result.
  Scratch capture;
  std::string outPath = capture.path("out"), errPath = capture.path("err");
  pid_t child = fork();
  if (child == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv;
    std::string tool = program;
    argv.push_back(tool.data());
    // execv wants pointers to writable characters. They point into these copies, which must not be
    // resized once argv is being filled.
    std::vector<std::string> copies = arguments;
    for (std::string& word : copies) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    // Reached only if execv fails, so a program that cannot be started shows as status 127. _exit
    // skips the exit handlers and stream buffers inherited from the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ToolResult result;
  // A child ended by a signal gives -1, which no normal exit can produce, as exit codes run from 0
  // to 255.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadText(outPath);
  result.err = ReadText(errPath);
  return result;
}

void WriteSound(const std::string& path, const Sound& sound) {
  SF_INFO info{};
  info.samplerate = sound.sampleRate;
  info.channels = sound.channels;
  info.format = sound.format != 0 ? sound.format : SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  // Counts frames, not samples: 96000 stereo samples are written as 48000 frames.
  sf_writef_float(file, sound.samples.data(), static_cast<sf_count_t>(sound.frames()));
  sf_close(file);
}

Sound ReadSound(const std::string& path) {
  // libsndfile expects the format to be zero when it opens a file for reading, unless the file is
  // raw.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) throw std::runtime_error("cannot read " + path);
  Sound sound;
  sound.sampleRate = info.samplerate;
  sound.channels = info.channels;
  sound.format = info.format;
  sound.samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, sound.samples.data(), info.frames);
  sf_close(file);
  return sound;
}

std::vector<std::string> RenderWords(const std::string& in, const std::string& out,
                                     const std::string& bundle,
                                     const std::vector<std::string>& options) {
  std::vector<std::string> words = {"render", in, out, "--bundle", bundle};
  words.insert(words.end(), options.begin(), options.end());
  return words;
}

}  // namespace tovra::tool::testing
