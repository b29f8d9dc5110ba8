// cmake --install as a user runs it: the bundle lands in the Linux VST3 folder under the
// prefix, the tool in its bin, and the installed tool finds the installed bundle by itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "tool/tool_runner.h"

namespace tovra::tool::testing {
namespace {

TEST(InstallTest, TheBundleAndTheToolLandUnderThePrefixAndFindEachOther) {
  Scratch scratch;
  const std::string prefix = scratch.path("prefix");
  ToolResult installed =
      RunProgram(TOVRA_CMAKE, {"--install", TOVRA_BUILD_DIR, "--prefix", prefix});
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  const std::string bundle = prefix + "/lib/vst3/TovraReverb.vst3";
  for (const std::string& file :
       {bundle + "/Contents/x86_64-linux/TovraReverb.so",
        bundle + "/Contents/Resources/moduleinfo.json", prefix + "/bin/tovra"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }

  const std::string tool = prefix + "/bin/tovra";
  // The installed file is the built one: the listing of the installed bundle equals it.
  ToolResult listed = RunProgram(tool, {"moduleinfo"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, ReadText(bundle + "/Contents/Resources/moduleinfo.json"));
  ToolResult info = RunProgram(tool, {"info"});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out.rfind("Bundle:  " + bundle + "\n", 0), 0u) << info.out;
  EXPECT_NE(info.out.find("Tovra Reverb (Retained)"), std::string::npos);
}

}  // namespace
}  // namespace tovra::tool::testing
