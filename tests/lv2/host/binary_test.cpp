// The LV2 binary as a host's loader sees it: it exports exactly the names of its export list,
// and needs no C++ runtime of the host's (the C++ library is linked in statically).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "lv2/host/reference_render.h"

namespace corvan::lv2::testing {
namespace {

const std::string kBinary = std::string(TOVRA_LV2_BUNDLE_PATH) + "/TovraReverb.so";

TEST(LV2Binary, ExportsExactlyItsExportList) {
  std::set<std::string> listed;
  std::ifstream file(TOVRA_LV2_EXPORTS_FILE);
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line[0] != '#') listed.insert(line);
  }
  ASSERT_FALSE(listed.empty());
  const CommandResult result =
      RunCommand("nm -D --defined-only --format=posix '" + kBinary + "' 2>&1");
  ASSERT_EQ(result.status, 0) << result.output;
  std::set<std::string> exported;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    exported.insert(line.substr(0, line.find(' ')));
  }
  EXPECT_EQ(exported, listed);
}

TEST(LV2Binary, NeedsNoSharedCxxRuntime) {
  const CommandResult result = RunCommand("readelf -d '" + kBinary + "' 2>&1");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("(NEEDED)"), std::string::npos) << result.output;
  for (const char* library : {"libstdc++", "libgcc_s"}) {
    EXPECT_EQ(result.output.find(library), std::string::npos) << library;
  }
}

}  // namespace
}  // namespace corvan::lv2::testing
