// `tovra render` leaves nothing behind: a signal that ends it removes the file it was writing, a
// file that a killed render left is removed by the next render into the same directory (and one
// still being written is not), output names up to the longest a directory allows work, and a
// reader that quits makes it exit with one line instead of dying silently. Its summary also
// counts the input samples that were not finite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include "tool/tool_runner.h"

namespace tovra::tool::testing {
namespace {

constexpr char kMarker[] = ".tovra-unfinished-";

// The tool started with `arguments`, its standard output on `output` (closed here) and its
// standard error in `errors`; no core file for the signals that would write one.
pid_t startTool(const std::vector<std::string>& arguments, int output, const std::string& errors) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(output, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<std::string> copies = arguments;
    std::string tool = TOVRA_TOOL;
    std::vector<char*> argv{tool.data()};
    for (std::string& word : copies) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

class RenderCleanupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short input at a high rate with a ten-minute tail: a render that runs long enough to
    // be stopped while its file is being written.
    Sound input{192000, 1, 0, std::vector<float>(1000, 0.25f)};
    WriteSound(scratch.path("in.wav"), input);
  }

  std::vector<std::string> longRender(const std::string& out) const {
    return RenderWords(scratch.path("in.wav"), scratch.path(out), TOVRA_FIXTURE_BUNDLE,
                       {"--tail", "600"});
  }
  std::vector<std::string> shortRender(const std::string& out) const {
    return RenderWords(scratch.path("in.wav"), scratch.path(out), TOVRA_FIXTURE_BUNDLE,
                       {"--tail", "0.01"});
  }
  // Hidden files, as every temporary file the tool writes is, but for `output` itself.
  std::vector<std::string> hiddenFiles(const std::string& output = "") const {
    std::vector<std::string> names = scratch.files();
    std::erase_if(names, [&](const std::string& name) { return name[0] != '.' || name == output; });
    return names;
  }
  bool hiddenFileHasContent() const {
    const std::vector<std::string> names = hiddenFiles();
    std::error_code error;
    return names.size() == 1 && std::filesystem::file_size(scratch.path(names[0]), error) > 0 &&
           !error;
  }
  // Starts a long render and returns once its temporary file holds sound (-1 if it never did).
  pid_t startLongRender(const std::string& out) {
    const int nowhere = open("/dev/null", O_WRONLY);
    const pid_t child = startTool(longRender(out), nowhere, scratch.path("errors"));
    close(nowhere);
    // Until the file has sound in it: a file killed while still empty is, for the next render,
    // one that may be about to be locked, and is rightly kept.
    for (int attempt = 0; attempt < 1000 && !hiddenFileHasContent(); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!hiddenFileHasContent()) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return -1;
    }
    return child;
  }

  Scratch scratch;
};

TEST_F(RenderCleanupTest, EverySignalThatEndsARenderRemovesItsFile) {
  for (int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    // Each signal on its own: nothing an earlier one left counts against it.
    for (const std::string& name : hiddenFiles()) std::filesystem::remove(scratch.path(name));
    const pid_t child = startLongRender("out.wav");
    ASSERT_GT(child, 0) << strsignal(signalNumber);
    ASSERT_EQ(kill(child, signalNumber), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The tool still ends by the signal, as a shell or a session manager expects.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber)
        << strsignal(signalNumber) << ", status " << status;
    EXPECT_EQ(hiddenFiles(), std::vector<std::string>{}) << strsignal(signalNumber);
    EXPECT_FALSE(std::filesystem::exists(scratch.path("out.wav"))) << strsignal(signalNumber);
  }
}

TEST_F(RenderCleanupTest, TheNextRenderRemovesWhatAKilledOneLeft) {
  const pid_t child = startLongRender("out.wav");
  ASSERT_GT(child, 0);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::vector<std::string> left = hiddenFiles();
  ASSERT_EQ(left.size(), 1u);
  // Named so that a user who finds it knows what it was.
  EXPECT_EQ(left[0].rfind(std::string(".out.wav") + kMarker, 0), 0u) << left[0];

  // A file whose writer still lives (it holds the lock), an empty one just created, and a name
  // that only looks alike are all left alone.
  const std::string live = ".other.wav.tovra-unfinished-AbC123";
  std::ofstream(scratch.path(live)) << "RIFF";
  const int liveLock = open(scratch.path(live).c_str(), O_RDONLY);
  ASSERT_EQ(flock(liveLock, LOCK_EX), 0);
  const std::string fresh = ".new.wav.tovra-unfinished-xyz789";
  std::ofstream(scratch.path(fresh)).flush();
  const std::string alike = ".notes.tovra-unfinished-";
  std::ofstream(scratch.path(alike)) << "mine";

  ToolResult next = RunTool(shortRender("other.wav"));
  close(liveLock);
  ASSERT_EQ(next.status, 0) << next.err;
  std::vector<std::string> names = scratch.files();
  std::vector<std::string> kept{fresh, live, alike, "errors", "in.wav", "other.wav"};
  std::sort(names.begin(), names.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names, kept);
}

TEST_F(RenderCleanupTest, OutputNamesUpToTheLongestAllowedWork) {
  std::string twoByteCharacters;
  for (int character = 0; character < 125; ++character) twoByteCharacters += "\xC3\xA9";  // é
  const std::string names[] = {
      std::string(244, 'a') + ".wav",  // 248 bytes
      std::string(247, 'b') + ".wav",  // 251 bytes
      std::string(251, 'c') + ".wav",  // 255 bytes, the most a name may have
      twoByteCharacters + "d.wav",     // 255 bytes, the shortened part ends inside é
      std::string(".") + std::string(250, 'e') + ".wav",  // hidden already, 255 bytes
  };
  for (const std::string& name : names) {
    ToolResult result = RunTool(shortRender(name));
    EXPECT_EQ(result.status, 0) << name.size() << " bytes: " << result.err;
    EXPECT_TRUE(std::filesystem::exists(scratch.path(name))) << name.size() << " bytes";
    EXPECT_EQ(hiddenFiles(name), std::vector<std::string>{}) << name.size() << " bytes";
  }
}

TEST_F(RenderCleanupTest, AReaderThatQuitsEndsTheRenderWithOneLine) {
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  close(channel[0]);  // the reader is gone before the first byte
  const std::vector<std::string> words =
      RenderWords(scratch.path("in.wav"), "-", TOVRA_FIXTURE_BUNDLE, {"--tail", "0.01"});
  const pid_t child = startTool(words, channel[1], scratch.path("errors"));
  close(channel[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "died of " << strsignal(WTERMSIG(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadText(scratch.path("errors")), "tovra: render: standard output: Broken pipe\n");
}

TEST_F(RenderCleanupTest, TheSummaryCountsNonFiniteInputSamples) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<float> samples;
    int channels;
    std::string ending;
  };
  const Case cases[] = {
      {"finite", {0.5f, -0.5f, 3e38f, 0.0f}, 1, "audible tail 0.00 s"},
      {"one NaN", {0.5f, nan, 0.25f, 0.0f}, 1, ", 1 non-finite input sample"},
      {"NaN and both infinities",
       {nan, infinity, -infinity, 0.0f},
       1,
       ", 3 non-finite input samples"},
      {"both channels",
       {nan, 0.0f, 0.0f, infinity, -infinity, nan},
       2,
       ", 4 non-finite input samples"},
  };
  for (const Case& c : cases) {
    WriteSound(scratch.path("odd.wav"), Sound{8000, c.channels, 0, c.samples});
    ToolResult result = RunTool(RenderWords(scratch.path("odd.wav"), scratch.path("out.wav"),
                                            TOVRA_FIXTURE_BUNDLE, {"--tail", "0"}));
    ASSERT_EQ(result.status, 0) << c.name << ": " << result.err;
    ASSERT_FALSE(result.out.empty()) << c.name;
    const std::string line = result.out.substr(0, result.out.size() - 1);
    EXPECT_TRUE(line.ends_with(c.ending)) << c.name << ": " << line;
  }
}

}  // namespace
}  // namespace tovra::tool::testing
