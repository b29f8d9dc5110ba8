// The tool on the real bundle: the test tone through the reverb, automation that takes effect
// exactly at its sample, and the bench command's table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "tool/tool_runner.h"

namespace tovra::tool::testing {
namespace {

// Runs the built tovra command on the test bundle and compares the sound files it writes, sample
// by sample. The fixture first puts a dry test tone into a scratch directory; the tests then build
// command lines with render(), run them through RunTool and load the results with ReadSound. Exit
// statuses are asserted before the files are read, because ReadSound throws on a file it cannot
// open. The bench test needs no tone, so it stands outside the fixture and reads only the printed
// table.
std::vector<std::string> render(const std::string& in, const std::string& out,
                                const std::vector<std::string>& options) {
  return RenderWords(in, out, TOVRA_BUNDLE_PATH, options);
}

class ReverbRenderTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test goes on without dry.wav.
  void SetUp() override {
    ToolResult tone = RunTool({"tone", scratch.path("dry.wav")});
    ASSERT_EQ(tone.status, 0) << tone.err;
  }
  // Googletest builds a new fixture object for each test, so the files are not shared between
  // tests and the directory goes away with the fixture.
  Scratch scratch;
};

TEST_F(ReverbRenderTest, TheToneRingsOnInTheTail) {
  ToolResult result =
      RunTool(render(scratch.path("dry.wav"), scratch.path("wet.wav"), {"--tail", "1"}));
  ASSERT_EQ(result.status, 0) << result.err;
  Sound dry = ReadSound(scratch.path("dry.wav"));
  Sound wet = ReadSound(scratch.path("wet.wav"));
  EXPECT_EQ(dry.channels, 1);
  EXPECT_EQ(wet.channels, 2);
  EXPECT_EQ(wet.sampleRate, 48000);
  // A tail of 1 s at 48000 Hz adds exactly 48000 frames to the input's length.
  ASSERT_EQ(wet.frames(), dry.frames() + 48000);
  float tailPeak = 0;
  // The dry file is mono and the wet one stereo and interleaved: N dry samples are N frames, so
  // the tail starts at wet sample 2N.
  for (size_t index = dry.samples.size() * 2; index < wet.samples.size(); ++index) {
    ASSERT_TRUE(std::isfinite(wet.samples[index])) << index;
    tailPeak = std::max(tailPeak, std::fabs(wet.samples[index]));
  }
  EXPECT_GT(tailPeak, 1e-3f);
  EXPECT_EQ(result.out.find("audible tail 0.00 s"), std::string::npos) << result.out;

  // The same render gives the same bytes, a second later too (no time stamp in the file).
  sleep(1);
  ToolResult again =
      RunTool(render(scratch.path("dry.wav"), scratch.path("again.wav"), {"--tail", "1"}));
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadText(scratch.path("again.wav")), ReadText(scratch.path("wet.wav")));
}

TEST_F(ReverbRenderTest, APointChangesTheOutputFromItsSampleOn) {
  // 1.0 s is sample 48000, inside the chord, in the middle of a 512-sample block (93.75).
  ToolResult plain =
      RunTool(render(scratch.path("dry.wav"), scratch.path("plain.wav"), {"--tail", "0"}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  Sound a = ReadSound(scratch.path("plain.wav"));
  // The part before the colon is the time in seconds, the part after it the new value. Until 1 s
  // the automated render must equal the plain one.
  for (const char* automation : {"Mix=1:80", "Program=1:Long", "Algorithm=1:JCRev"}) {
    SCOPED_TRACE(automation);
    ToolResult automated = RunTool(render(scratch.path("dry.wav"), scratch.path("auto.wav"),
                                          {"--tail", "0", "--automate", automation}));
    ASSERT_EQ(automated.status, 0) << automated.err;
    Sound b = ReadSound(scratch.path("auto.wav"));
    ASSERT_EQ(a.samples.size(), b.samples.size());
    // std::mismatch is given no end for b, so the size check above must hold before it runs.
    auto [first, ignored] = std::mismatch(a.samples.begin(), a.samples.end(), b.samples.begin());
    ASSERT_NE(first, a.samples.end());
    // Two interleaved samples make a frame. A first difference at 96000 (left) or 96001 (right)
    // both divide down to frame 48000.
    EXPECT_EQ((first - a.samples.begin()) / 2, 48000);
  }
}

TEST_F(ReverbRenderTest, AProgramSoundsLikeItsValuesSetByHand) {
  struct Case {
    std::string program;
    std::vector<std::string> values;
  };
  // A program can be given by name or by its position counted from 0. The last two rows must give
  // the same sound as the first two, so units, a decimal comma, lower case and a list position are
  // all read as the plain values.
  const Case cases[] = {
      {"Long", {"--set", "T60=600", "--set", "Mix=60", "--set", "Algorithm=PRCRev"}},
      {"1", {"--set", "T60=400", "--set", "Mix=25", "--set", "Algorithm=JCRev"}},
      // The same values as a user types them into the editor.
      {"Long", {"--set", "T60=0.6 s", "--set", "Mix=60 %", "--set", "Algorithm=prcrev"}},
      {"1", {"--set", "T60=400 ms", "--set", "Mix=25,0", "--set", "Algorithm=1"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.program);
    ToolResult program = RunTool(render(scratch.path("dry.wav"), scratch.path("program.wav"),
                                        {"--tail", "0.5", "--program", test.program}));
    std::vector<std::string> options = test.values;
    options.insert(options.end(), {"--tail", "0.5"});
    ToolResult byHand =
        RunTool(render(scratch.path("dry.wav"), scratch.path("by-hand.wav"), options));
    ASSERT_EQ(program.status, 0) << program.err;
    ASSERT_EQ(byHand.status, 0) << byHand.err;
    EXPECT_EQ(ReadSound(scratch.path("program.wav")).samples,
              ReadSound(scratch.path("by-hand.wav")).samples);
    // Guards against a comparison that passes for nothing: if the program and the set values were
    // both ignored, the two renders above would still be equal.
    ToolResult plain =
        RunTool(render(scratch.path("dry.wav"), scratch.path("plain.wav"), {"--tail", "0.5"}));
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(ReadSound(scratch.path("plain.wav")).samples,
              ReadSound(scratch.path("program.wav")).samples);
  }
}

TEST_F(ReverbRenderTest, TheRetainedClassSoundsTheSame) {
  ToolResult normal = RunTool(render(scratch.path("dry.wav"), scratch.path("normal.wav"),
                                     {"--tail", "0.2", "--class", "0"}));
  ToolResult retained = RunTool(render(scratch.path("dry.wav"), scratch.path("retained.wav"),
                                       {"--tail", "0.2", "--class", "1"}));
  ASSERT_EQ(normal.status, 0) << normal.err;
  ASSERT_EQ(retained.status, 0) << retained.err;
  EXPECT_EQ(ReadSound(scratch.path("normal.wav")).samples,
            ReadSound(scratch.path("retained.wav")).samples);
}

// Blocks of one sample (every point of a block then falls on offset 0) as well as longer ones.
TEST(ReverbBenchTest, PrintsOneLinePerAlgorithm) {
  for (const char* block : {"1", "256"}) {
    ToolResult result =
        RunTool({"bench", "--seconds", "0.01", "--block", block, "--bundle", TOVRA_BUNDLE_PATH});
    ASSERT_EQ(result.status, 0) << result.err;
    // The leading newline ties a name to the start of a line, and the trailing space stops a
    // longer name from matching.
    for (const char* name : {"\nmodified TOVRA \"NRev\" ", "\nmodified TOVRA \"JCRev\" ",
                             "\nmodified TOVRA \"PRCRev\" ", "\nTOVRA \"NRev\" & \"JCRev\" blend ",
                             "\nTOVRA \"PRCRev\" & \"JCRev\" blend "}) {
      EXPECT_NE(result.out.find(name), std::string::npos) << name << "\n" << result.out;
    }
    EXPECT_NE(result.out.find(std::string(block) + "-sample blocks"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\nworst ratio "), std::string::npos) << result.out;
  }
}

}  // namespace
}  // namespace tovra::tool::testing
