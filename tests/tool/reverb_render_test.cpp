// The tool on the real bundle: the test tone through the reverb, automation that takes effect
// exactly at its sample, and the bench command's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tool/tool_runner.h"

namespace tovra::tool::testing {
namespace {

std::vector<std::string> render(const std::string& in, const std::string& out,
                                std::vector<std::string> options) {
  std::vector<std::string> words = {"render", in, out, "--bundle", TOVRA_BUNDLE_PATH};
  words.insert(words.end(), options.begin(), options.end());
  return words;
}

class ReverbRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ToolResult tone = RunTool({"tone", scratch.path("dry.wav")});
    ASSERT_EQ(tone.status, 0) << tone.err;
  }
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
  ASSERT_EQ(wet.frames(), dry.frames() + 48000);
  float tailPeak = 0;
  for (size_t index = dry.samples.size() * 2; index < wet.samples.size(); ++index) {
    ASSERT_TRUE(std::isfinite(wet.samples[index])) << index;
    tailPeak = std::max(tailPeak, std::fabs(wet.samples[index]));
  }
  EXPECT_GT(tailPeak, 1e-3f);
  EXPECT_EQ(result.out.find("audible tail 0.00 s"), std::string::npos) << result.out;

  ToolResult again =
      RunTool(render(scratch.path("dry.wav"), scratch.path("again.wav"), {"--tail", "1"}));
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadText(scratch.path("again.wav")), ReadText(scratch.path("wet.wav")));
}

TEST_F(ReverbRenderTest, AMixPointChangesTheOutputFromItsSampleOn) {
  // 1.0 s is sample 48000, inside the chord, in the middle of a 512-sample block (93.75).
  ToolResult plain =
      RunTool(render(scratch.path("dry.wav"), scratch.path("plain.wav"), {"--tail", "0"}));
  ToolResult automated = RunTool(render(scratch.path("dry.wav"), scratch.path("auto.wav"),
                                        {"--tail", "0", "--automate", "Mix=1:80"}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(automated.status, 0) << automated.err;
  Sound a = ReadSound(scratch.path("plain.wav"));
  Sound b = ReadSound(scratch.path("auto.wav"));
  ASSERT_EQ(a.samples.size(), b.samples.size());
  auto [first, ignored] = std::mismatch(a.samples.begin(), a.samples.end(), b.samples.begin());
  ASSERT_NE(first, a.samples.end());
  EXPECT_EQ((first - a.samples.begin()) / 2, 48000);
}

TEST(ReverbBenchTest, PrintsOneLinePerAlgorithm) {
  ToolResult result =
      RunTool({"bench", "--seconds", "0.05", "--block", "256", "--bundle", TOVRA_BUNDLE_PATH});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* name :
       {"\nmodified TOVRA \"NRev\" ", "\nmodified TOVRA \"JCRev\" ", "\nmodified TOVRA \"PRCRev\" ",
        "\nTOVRA \"NRev\" & \"JCRev\" blend ", "\nTOVRA \"PRCRev\" & \"JCRev\" blend "}) {
    EXPECT_NE(result.out.find(name), std::string::npos) << name << "\n" << result.out;
  }
  EXPECT_NE(result.out.find("256-sample blocks"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\nworst ratio "), std::string::npos) << result.out;
}

}  // namespace
}  // namespace tovra::tool::testing
