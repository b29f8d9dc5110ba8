// moduleinfo.json as the build writes it into the real bundle, against what `tovra info`
// reads from the same bundle's factory; and the tool's own argument errors outside render.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tool/tool_runner.h"

namespace tovra::tool::testing {
namespace {

// Runs the tool through RunTool() and compares its status and printed text with literal
// expectations. The ids and names that classesOf() pulls out of the `info` listing become the
// search text for the JSON file, so the two are checked against each other and no class id is
// typed in here. Two more tests run `moduleinfo` without a target file and read the JSON from
// standard output. The last two are tables of command lines, one for answers with status 0 and one
// for errors with status 1.
struct ClassLine {
  std::string name;
  std::string cid;
};

// "  [0] Tovra Reverb" followed by "      class id:    <32 hex digits>".
std::vector<ClassLine> classesOf(const std::string& info) {
  std::vector<ClassLine> classes;
  // A match starts with the newline before the "[n]" line and ends by consuming the one after the
  // class id. Two entries with nothing between them would therefore lose the second; the state and
  // program lines that follow an id keep them apart. The middle part skips exactly one line, so a
  // line added between heading and id stops the match.
  std::regex pattern(R"(\n  \[\d+\] ([^\n]*)\n[^\n]*\n      class id:    ([0-9A-F]{32})\n)");
  // The iterator refers to both the pattern and the text while it runs, which is why the pattern
  // is a named variable and not a temporary.
  for (auto it = std::sregex_iterator(info.begin(), info.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    classes.push_back({(*it)[1].str(), (*it)[2].str()});
  }
  return classes;
}

TEST(ModuleInfoTest, TheBuiltFileNamesEveryClassTheFactoryReports) {
  ToolResult info = RunTool({"info", TOVRA_BUNDLE_PATH});
  ASSERT_EQ(info.status, 0) << info.err;
  std::vector<ClassLine> classes = classesOf(info.out);
  // Fatal, because the next lines index both elements.
  ASSERT_EQ(classes.size(), 2u) << info.out;
  EXPECT_EQ(classes[0].name, "Tovra Reverb");
  EXPECT_EQ(classes[1].name, "Tovra Reverb (Retained)");
  // Each piece spans several lines, so it fixes their order and indentation as well as their
  // words. The last one joins the end of the first class to the heading of the second, which shows
  // that nothing is printed in between. A range of 0 to 4 in 4 steps gives the 5 programs of the
  // list.
  for (const char* expected :
       {"        id 3 \"Program\"\n          range 0 .. 4, default 0 (Default Network Reverb), 4 "
        "steps, flags CanAutomate|IsList|IsProgramChange\n",
        "      state:       198 bytes\n      program lists: 1\n"
        "        list 0 \"Tovra Reverb\", 5 programs\n            0: Default Network Reverb\n",
        "            3: Short\n            4: Long\n  [1] Tovra Reverb (Retained)\n"}) {
    EXPECT_NE(info.out.find(expected), std::string::npos) << expected;
  }

  std::string json =
      ReadText(std::string(TOVRA_BUNDLE_PATH) + "/Contents/Resources/moduleinfo.json");
  size_t previous = 0;
  for (const ClassLine& line : classes) {
    // One contiguous block from the id to the cardinality: a field that is added, dropped or moved
    // within it makes the search fail. The quote that closes the name keeps "Tovra Reverb" from
    // matching the longer "Tovra Reverb (Retained)".
    std::string entry = "      \"CID\": \"" + line.cid + "\",\n" +
                        "      \"Category\": \"Audio Module Class\",\n" + "      \"Name\": \"" +
                        line.name + "\",\n" + "      \"Vendor\": \"Tovra Audio\",\n" +
                        "      \"Version\": \"\",\n" + "      \"SDKVersion\": \"\",\n" +
                        "      \"Class Flags\": 0,\n" + "      \"Cardinality\": 2147483647\n";
    size_t at = json.find(entry);
    ASSERT_NE(at, std::string::npos) << entry << "\nin\n" << json;
    EXPECT_GE(at, previous);  // in the factory's order
    previous = at;
  }
  // The module's own name has no space, unlike the class names, so this can't match a class entry
  // although those also have a "Name" field.
  EXPECT_NE(json.find("  \"Name\": \"TovraReverb\",\n  \"Version\": \"1.0.0\",\n"),
            std::string::npos);
  // The URL line directly after the vendor sets this factory entry apart from the "Vendor" fields
  // of the classes.
  EXPECT_NE(json.find("    \"Vendor\": \"Tovra Audio\",\n    \"URL\": \"https://tovra.audio\",\n"
                      "    \"E-Mail\": \"\",\n"),
            std::string::npos)
      << json;
  EXPECT_EQ(json.find("Compatibility"), std::string::npos);
  // The factory reports no sub-categories, so a reader of the file must see none either.
  EXPECT_EQ(json.find("Sub Categories"), std::string::npos);
}

TEST(ModuleInfoTest, WithoutOutputTheListingIsPrintedAndTheBundlesFileKept) {
  const std::string file = std::string(TOVRA_BUNDLE_PATH) + "/Contents/Resources/moduleinfo.json";
  const std::string before = ReadText(file);
  // Writing the same bytes again would leave the text equal, so only the modification time can
  // show that the file was not touched. It has to be taken before the first run.
  const auto written = std::filesystem::last_write_time(file);
  // Leaving the option out and giving "-" must mean the same, so both runs are held to the same
  // text.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"moduleinfo", TOVRA_BUNDLE_PATH},
        std::vector<std::string>{"moduleinfo", TOVRA_BUNDLE_PATH, "--output", "-"}}) {
    ToolResult listed = RunTool(words);
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The module keeps its own version, read from the file the build wrote.
    EXPECT_EQ(listed.out, before);
  }
  EXPECT_EQ(ReadText(file), before);
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

TEST(ModuleInfoTest, TextsAreEscapedAndTheModuleVersionIsTheOneGiven) {
  ToolResult written = RunTool({"moduleinfo", TOVRA_FIXTURE_BUNDLE, "--version", "2.1"});
  ASSERT_EQ(written.status, 0) << written.err;
  // Two layers of escaping: the C++ literal stands for "Fixture \"Vendor\"" in the JSON, which a
  // JSON reader turns back into Fixture "Vendor".
  EXPECT_NE(written.out.find("\"Vendor\": \"Fixture \\\"Vendor\\\"\""), std::string::npos)
      << written.out;
  EXPECT_NE(written.out.find("\"Name\": \"ToolFixture\",\n  \"Version\": \"2.1\",\n"),
            std::string::npos);
  // The version given on the command line belongs to the module alone; the class entry keeps the
  // empty one its factory reports.
  EXPECT_NE(written.out.find("\"Version\": \"\",\n      \"SDKVersion\": \"\",\n"),
            std::string::npos);

  // A bundle without a file and a factory without versions: the module version stays empty.
  ToolResult bare = RunTool({"moduleinfo", TOVRA_FIXTURE_BUNDLE});
  ASSERT_EQ(bare.status, 0) << bare.err;
  EXPECT_NE(bare.out.find("\"Name\": \"ToolFixture\",\n  \"Version\": \"\",\n"), std::string::npos)
      << bare.out;
}

TEST(ToolArgumentsTest, HelpAndVersionAnswerOnStandardOutput) {
  struct Case {
    std::vector<std::string> words;
    std::string start;  // what standard output starts with
    std::string holds;  // and holds somewhere
  };
  const Case cases[] = {
      {{"help"}, "Usage: tovra COMMAND [ARGUMENTS]\n", "\n  moduleinfo [BUNDLE]"},
      {{"--help"}, "Usage: tovra COMMAND [ARGUMENTS]\n", "\n  render IN.wav OUT.wav"},
      {{"render", "--help"}, "Usage:\n  render IN.wav OUT.wav", "linearly"},
      {{"help", "tone"}, "Usage:\n  tone OUT.wav", "test signal"},
      {{"moduleinfo", "-h"}, "Usage:\n  moduleinfo [BUNDLE]", "--output"},
      {{"--version"}, "tovra 1.0.0\n", ""},
  };
  for (const Case& test : cases) {
    // The second word is added only if there is one, since rows such as "help" have a single word.
    SCOPED_TRACE(test.words[0] + (test.words.size() > 1 ? " " + test.words[1] : ""));
    ToolResult result = RunTool(test.words);
    EXPECT_EQ(result.status, 0);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // starts-with test.
    EXPECT_EQ(result.out.rfind(test.start, 0), 0u) << result.out;
    EXPECT_NE(result.out.find(test.holds), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
  }
}

TEST(ToolArgumentsTest, ErrorsAreOneLineWithStatusOne) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  // The messages are compared whole, with the "tovra: " prefix, the command name where there is
  // one, and the final newline. The numeric rows sit just or well below a limit: 0 for a block
  // that starts at 1, 100 for a rate that starts at 8000, and 0 seconds where the limit itself is
  // excluded.
  const Case cases[] = {
      {{"frobnicate"}, "tovra: unknown command frobnicate (see tovra --help)\n"},
      {{"help", "frobnicate"}, "tovra: unknown command frobnicate (see tovra --help)\n"},
      {{"info", "/nonexistent.vst3"}, "tovra: /nonexistent.vst3: no such bundle\n"},
      {{"info", "a", "b"}, "tovra: info takes at most one bundle\n"},
      {{"render", "in.wav"}, "tovra: render: expected IN.wav and OUT.wav\n"},
      {{"tone"}, "tovra: tone: expected OUT.wav\n"},
      {{"tone", "x.wav", "--rate", "100"},
       "tovra: tone: --rate 100: expected a whole number from 8000 to 384000\n"},
      {{"bench", "--seconds", "0"}, "tovra: bench: --seconds must be more than 0\n"},
      {{"bench", "--block"}, "tovra: bench: --block needs a value\n"},
      {{"bench", "--block", "0"},
       "tovra: bench: --block 0: expected a whole number from 1 to 65536\n"},
      {{"moduleinfo", "/nonexistent.vst3"},
       "tovra: moduleinfo: /nonexistent.vst3: no such bundle\n"},
  };
  for (const Case& test : cases) {
    ToolResult result = RunTool(test.words);
    EXPECT_EQ(result.status, 1) << test.message;
    EXPECT_EQ(result.err, test.message);
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace tovra::tool::testing
