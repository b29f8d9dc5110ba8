// `tovra snapshot` on the real bundle: the whole editor as it paints itself, pixel for pixel
// against the goldens in tests/data/editor, and the command's refusals.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/golden/golden.h"
#include "tool/tool_runner.h"

namespace tovra::tool::testing {
namespace {

// Runs the snapshot command and checks the PNG it writes, the line it prints and the errors it
// gives. A table row holds the options to pass and the size and class name expected in return; the
// golden's name also serves as the name of the output file. Pictures are compared in two ways:
// against stored goldens as decoded pixels, and against one another as raw file bytes. The refusal
// cases share one output directory, which must still be empty at the end.
struct SnapshotCase {
  const char* golden;  // file name in tests/data/editor, without ".png"
  std::vector<std::string> options;
  int width;
  int height;
  const char* className;
};

TEST(SnapshotTest, TheEditorPaintsAsItsGoldens) {
  // The "@2x" rows differ from their partners only in the scale, which doubles both sides: 320 x
  // 196 becomes 640 x 392.
  const SnapshotCase cases[] = {
      {"default", {}, 320, 196, "Tovra Reverb"},
      {"default@2x", {"--scale", "2"}, 640, 392, "Tovra Reverb"},
      {"long", {"--program", "Long"}, 320, 196, "Tovra Reverb"},
      {"long@2x", {"--program", "Long", "--scale", "2"}, 640, 392, "Tovra Reverb"},
      {"retained", {"--class", "1"}, 320, 196, "Tovra Reverb (Retained)"},
      {"retained@2x", {"--class", "1", "--scale", "2"}, 640, 392, "Tovra Reverb (Retained)"},
  };
  // The pictures need no display server.
  unsetenv("DISPLAY");
  Scratch scratch;
  for (const SnapshotCase& test : cases) {
    SCOPED_TRACE(test.golden);
    const std::string out = scratch.path(std::string(test.golden) + ".png");
    std::vector<std::string> words = {"snapshot", out, TOVRA_BUNDLE_PATH};
    words.insert(words.end(), test.options.begin(), test.options.end());
    ToolResult result = RunTool(words);
    ASSERT_EQ(result.status, 0) << result.err;
    // The whole of standard output is compared, so an extra line or a warning printed there fails
    // the test too.
    EXPECT_EQ(result.out, out + ": " + std::to_string(test.width) + " x " +
                              std::to_string(test.height) + " pixels of \"" + test.className +
                              "\"\n");
    corvan::testing::RgbaImage actual;
    // ReadPng returns an error text, and an empty one means the picture was decoded.
    ASSERT_EQ(corvan::testing::ReadPng(out, actual), "");
    // The size is asserted before the pixels are compared. A fatal failure leaves the whole test,
    // so the remaining rows do not run.
    ASSERT_EQ(actual.width, test.width);
    ASSERT_EQ(actual.height, test.height);
    corvan::testing::ExpectMatchesGolden(
        actual, std::string(TOVRA_TEST_DATA_DIR) + "/editor/" + test.golden + ".png",
        "editor_golden", test.golden);
  }
}

TEST(SnapshotTest, SettingsChangeWhatIsPainted) {
  // The same settings as a program give the program's picture; other values another one.
  Scratch scratch;
  // Returns the bytes of the PNG. The status check inside is an EXPECT because googletest's ASSERT
  // macros cannot be used in a function that returns a value.
  auto snapshot = [&](const std::string& name, std::vector<std::string> options) {
    std::vector<std::string> words = {"snapshot", scratch.path(name), TOVRA_BUNDLE_PATH};
    words.insert(words.end(), options.begin(), options.end());
    ToolResult result = RunTool(words);
    EXPECT_EQ(result.status, 0) << result.err;
    return ReadText(scratch.path(name));
  };
  const std::string program = snapshot("program.png", {"--program", "Long"});
  const std::string set =
      snapshot("set.png", {"--set", "T60=600", "--set", "Mix=60", "--set", "Algorithm=PRCRev"});
  // The program sets Mix to 60 and the option then moves it to 61, so a value given by hand wins
  // over the program's, and a step of one percent is already visible.
  const std::string other = snapshot("other.png", {"--program", "Long", "--set", "Mix=61"});
  EXPECT_EQ(set, program);
  EXPECT_NE(other, program);
}

TEST(SnapshotTest, RefusalsNameTheReasonAndWriteNothing) {
  Scratch scratch;
  const std::string out = scratch.path("out.png");
  // Each row pairs a full command line with the exact error text. A scale of 0 fails the command's
  // own range check, while 0.25 lies within that range and is turned down by the editor itself.
  // Class 2 is just past the end, since the two classes are numbered 0 and 1.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"snapshot"}, "tovra: snapshot: expected OUT.png [BUNDLE]\n"},
      {{"snapshot", out, TOVRA_BUNDLE_PATH, "extra"},
       "tovra: snapshot: expected OUT.png [BUNDLE]\n"},
      {{"snapshot", out, TOVRA_BUNDLE_PATH, "--scale", "0"},
       "tovra: snapshot: --scale 0: expected a number above 0 and at most 16\n"},
      {{"snapshot", out, TOVRA_BUNDLE_PATH, "--scale", "0.25"},
       "tovra: snapshot: the editor refuses the content scale 0.25 (setContentScaleFactor: "
       "refused)\n"},
      {{"snapshot", out, TOVRA_BUNDLE_PATH, "--set", "Decay=1"},
       "tovra: snapshot: --set Decay=1: unknown parameter Decay\n"},
      {{"snapshot", out, TOVRA_BUNDLE_PATH, "--program", "Cathedral"},
       "tovra: snapshot: --program Cathedral: no such program (one of 'Default Network Reverb', "
       "'Default JC Reverb', 'Default Blended Reverb', Short, Long)\n"},
      {{"snapshot", out, TOVRA_BUNDLE_PATH, "--class", "2"},
       "tovra: snapshot: class 2 does not exist (the bundle has 2)\n"},
      {{"snapshot", out, TOVRA_FIXTURE_BUNDLE}, "tovra: snapshot: the plug-in offers no editor\n"},
      {{"snapshot", scratch.path("missing/out.png"), TOVRA_BUNDLE_PATH},
       "tovra: snapshot: " + scratch.path("missing/out.png") + ": No such file or directory\n"},
  };
  for (const auto& [words, expected] : cases) {
    ToolResult result = RunTool(words);
    EXPECT_EQ(result.status, 1) << expected;
    EXPECT_EQ(result.err, expected);
  }
  // Checked once after all the rows: a refused command that had created out.png, even an empty
  // one, would show up here.
  EXPECT_TRUE(scratch.files().empty());
}

}  // namespace
}  // namespace tovra::tool::testing
