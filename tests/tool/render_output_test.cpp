// Whatever the output path of `tovra render` names survives: the input is refused, a link is
// followed, a read-only file is refused, a FIFO or standard output receives a stream, and a
// replaced file keeps its permissions.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tool/tool_runner.h"

namespace tovra::tool::testing {
namespace {

namespace fs = std::filesystem;

// Renders one small input to many kinds of output path and checks what is at that path afterwards.
// SetUp() first makes an ordinary render, whose samples become the reference for every later
// output with the same options. words() builds those options, samplesOfBytes() turns a captured
// stream back into samples, and modeOf() tells links, pipes and permissions apart. Refused outputs
// are compared with their state before the run, accepted ones with the reference.
class RenderOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sound input{8000, 1, 0, {}};
    for (int frame = 0; frame < 1000; ++frame) {
      input.samples.push_back(static_cast<float>(frame % 50) / 50.0f - 0.5f);
    }
    WriteSound(in(), input);
    inputBytes = ReadText(in());
    // The tail of 0.01 s adds 80 frames at 8000 Hz, so the reference has 1080 frames, or 2160
    // samples in two channels. A failure here is fatal and the test body doesn't run, as it would
    // have nothing to compare with.
    ToolResult plain = RunTool(words("plain.wav"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    expected = ReadSound(scratch.path("plain.wav")).samples;
  }
  std::string in() const { return scratch.path("in.wav"); }
  std::vector<std::string> words(const std::string& out) const {
    // "-" has to reach the tool as it is; joined to the scratch directory it would name an
    // ordinary file.
    const std::string path = out == "-" ? out : scratch.path(out);
    return RenderWords(in(), path, TOVRA_FIXTURE_BUNDLE, {"--tail", "0.01"});
  }
  static mode_t modeOf(const std::string& path) {
    struct stat info {};
    // lstat and not stat: a symbolic link must report itself, or a link replaced by a regular file
    // would go unnoticed.
    lstat(path.c_str(), &info);
    return info.st_mode;
  }
  std::vector<float> samplesOfBytes(const std::string& bytes, const std::string& name) {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // it is read back.
    std::ofstream(scratch.path(name), std::ios::binary) << bytes;
    Sound sound = ReadSound(scratch.path(name));
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.sampleRate, 8000);
    return sound.samples;
  }

  Scratch scratch;
  std::string inputBytes;
  std::vector<float> expected;
};

TEST_F(RenderOutputTest, OutputsThatWouldDestroySomethingAreRefused) {
  struct Case {
    std::string name;
    std::function<std::string()> prepare;  // makes the output and returns its name
    std::string message;
  };
  // The preparations run inside the loop, not while the table is built, so a row's output doesn't
  // exist before its turn. The hard link has a path with no trace of the input in it; only the
  // identity of the file gives it away. The read-only file needs a check of its own mode, since
  // replacing a file by a rename asks only for write permission on the directory.
  const std::vector<Case> cases = {
      {"the input itself", [] { return std::string("in.wav"); }, "is the input file"},
      {"a link to the input",
       [&] {
         fs::create_symlink(in(), scratch.path("link.wav"));
         return std::string("link.wav");
       },
       "is the input file"},
      {"a hard link to the input",
       [&] {
         fs::create_hard_link(in(), scratch.path("hard.wav"));
         return std::string("hard.wav");
       },
       "is the input file"},
      {"a read-only file",
       [&] {
         std::ofstream(scratch.path("kept.wav")) << "keep me";
         chmod(scratch.path("kept.wav").c_str(), 0444);
         return std::string("kept.wav");
       },
       "Permission denied"},
      {"a directory",
       [&] {
         fs::create_directory(scratch.path("folder"));
         return std::string("folder");
       },
       "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = c.prepare();
    // The test for a regular file follows links, so for both kinds of link this holds the input's
    // bytes. A directory has no text to read and leaves it empty, which skips the comparison at
    // the end.
    const std::string before =
        fs::is_regular_file(scratch.path(out)) ? ReadText(scratch.path(out)) : "";
    const mode_t mode = modeOf(scratch.path(out));
    ToolResult result = RunTool(words(out));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(ReadText(in()), inputBytes);
    EXPECT_EQ(modeOf(scratch.path(out)), mode) << "the output changed its kind or permissions";
    if (!before.empty()) {
      EXPECT_EQ(ReadText(scratch.path(out)), before);
    }
  }
}

TEST_F(RenderOutputTest, ALinkIsFollowedAndAReplacedFileKeepsItsPermissions) {
  std::ofstream(scratch.path("old.wav")) << "earlier render";
  chmod(scratch.path("old.wav").c_str(), 0640);
  // Link targets are relative and resolve from the link's own directory, not from the working
  // directory. The second link points to a file that doesn't exist yet, which the render must
  // create.
  fs::create_symlink("old.wav", scratch.path("current.wav"));
  fs::create_symlink("new.wav", scratch.path("dangling.wav"));
  for (const char* out : {"current.wav", "dangling.wav"}) {
    ToolResult result = RunTool(words(out));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(S_ISLNK(modeOf(scratch.path(out)))) << out << " is no longer a link";
  }
  EXPECT_EQ(ReadSound(scratch.path("old.wav")).samples, expected);
  EXPECT_EQ(ReadSound(scratch.path("new.wav")).samples, expected);
  // The mask drops the file type and keeps the permission bits. 0640 differs from the 0644 that a
  // new file gets under the common umask 022, so a replacement with default permissions would
  // show.
  EXPECT_EQ(modeOf(scratch.path("old.wav")) & 07777, 0640u);
}

TEST_F(RenderOutputTest, StandardOutputAndAPipeReceiveAStream) {
  ToolResult toStandardOutput = RunTool(words("-"));
  ASSERT_EQ(toStandardOutput.status, 0) << toStandardOutput.err;
  EXPECT_EQ(samplesOfBytes(toStandardOutput.out, "from-stdout.wav"), expected);
  // 1000 input frames and 80 of tail are 1080 / 8000 = 0.135 s, printed as 0.14.
  EXPECT_NE(toStandardOutput.err.find("-: 0.14 s, peak"), std::string::npos)
      << "the summary goes to standard error: " << toStandardOutput.err;
  EXPECT_FALSE(fs::exists("-"));
  // Without --tail the length is known only at the end: the header says "unknown", and a
  // reader takes the samples up to the end of the stream.
  ToolResult untold = RunTool(RenderWords(in(), "-", TOVRA_FIXTURE_BUNDLE, {}));
  // The reference from SetUp() was made with a tail of 0.01 s, so the run without that option
  // needs a file of its own to be compared with.
  ToolResult file =
      RunTool(RenderWords(in(), scratch.path("untold.wav"), TOVRA_FIXTURE_BUNDLE, {}));
  ASSERT_EQ(untold.status, 0) << untold.err;
  ASSERT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(samplesOfBytes(untold.out, "untold-stdout.wav"),
            ReadSound(scratch.path("untold.wav")).samples);

  const std::string fifo = scratch.path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO blocks until its other end is opened too, so the reader needs its own thread
  // while the tool runs. Its string may be looked at only after the join.
  std::thread reader([&] { received = ReadText(fifo); });
  ToolResult toPipe = RunTool(words("pipe"));
  reader.join();
  ASSERT_EQ(toPipe.status, 0) << toPipe.err;
  EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
  // With the length known beforehand (--tail), the stream's header carries it.
  EXPECT_EQ(samplesOfBytes(received, "from-pipe.wav"), expected);
  // A header of 58 bytes, then 4 bytes for each float: 2160 samples make 58 + 8640 = 8698 bytes.
  ASSERT_EQ(received.size(), 58 + expected.size() * 4);
  uint32_t dataBytes = 0;
  // The size field is little-endian at offset 54, so it is put together from its highest byte
  // down. 8640 is stored as C0 21 00 00, and the loop goes 0, 0, 0x21, 0x21C0. Without the cast a
  // byte such as C0 could be sign-extended where char is signed and spoil the upper bits.
  for (int byte = 3; byte >= 0; --byte) {
    dataBytes =
        dataBytes << 8 | static_cast<unsigned char>(received[54 + static_cast<size_t>(byte)]);
  }
  EXPECT_EQ(dataBytes, expected.size() * 4);
}

}  // namespace
}  // namespace tovra::tool::testing
