// Runs the built tovra binary as a user would, in a scratch directory of its own, and reads
// and writes the small sound files the tests feed it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tovra::tool::testing {

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

struct Sound {
  int sampleRate = 0;
  int channels = 0;
  int format = 0;              // libsndfile's format word; 0 writes a 32-bit float WAV
  std::vector<float> samples;  // interleaved
  size_t frames() const {
    return channels == 0 ? 0 : samples.size() / static_cast<size_t>(channels);
  }
};

class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string path(const std::string& name) const { return (directory_ / name).string(); }
  // The names of every file in the directory, hidden ones included.
  std::vector<std::string> files() const;

 private:
  std::filesystem::path directory_;
};

ToolResult RunTool(const std::vector<std::string>& arguments);
// Any program, with its output captured the same way.
ToolResult RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// The words of `tovra render IN OUT --bundle BUNDLE OPTIONS...`.
std::vector<std::string> RenderWords(const std::string& in, const std::string& out,
                                     const std::string& bundle,
                                     const std::vector<std::string>& options);
void WriteSound(const std::string& path, const Sound& sound);
Sound ReadSound(const std::string& path);
std::string ReadText(const std::string& path);

}  // namespace tovra::tool::testing
