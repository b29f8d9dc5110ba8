// The include table of the design document holds for every quoted include under src/, and the
// checker itself tells allowed from forbidden includes on a small table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>

#include "house_rules/include_table.h"

namespace houserules {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

constexpr std::string_view kSampleDocument = R"(## Layout

### Who may include whom (must)

    base        <- nothing
    middle      <- base, the system's own headers
    top         <- base (only through base/api.h), middle (parts of it,
                   spread over two lines)

No other file crosses it.
)";

TEST(IncludeTableTest, SampleTableAllowsExactlyItsRows) {
  const IncludeTable table = ParseIncludeTable(kSampleDocument);
  ASSERT_EQ(table.size(), 3u);
  struct Case {
    std::string_view from;
    std::string_view included;
    bool allowed;
  };
  const Case cases[] = {
      {"base", "base/other.h", true},       // a directory always includes itself
      {"base", "middle/thing.h", false},    // "nothing"
      {"middle", "base/anything.h", true},  // a plain entry allows the whole directory
      {"middle", "top/thing.h", false},     // not listed
      {"top", "base/api.h", true},          // the one header it is narrowed to
      {"top", "base/internal.h", false},    // any other header of that directory
      {"top", "middle/deep/part.h", true},  // a continuation line still belongs to the row
      {"top", "unknown/file.h", false},     // a directory without a row
      {"unknown", "base/api.h", false},     // a file in a directory without a row
      {"middle", "thing.h", false},         // not written from the source root
      {"middle", "../base/api.h", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IncludeViolation(table, c.from, c.included).has_value(), !c.allowed)
        << c.from << " includes " << c.included;
  }
}

TEST(IncludeTableTest, DocumentWithoutTheHeadingHasNoTable) {
  EXPECT_TRUE(ParseIncludeTable("    base <- nothing\n").empty());
}

class SourceTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path document = TOVRA_DESIGN_DOC;
    if (!fs::is_regular_file(document)) {
      // A checkout without the design folder beside it (a user's own clone) cannot check the
      // table; the project's CI always has it, and there a missing document is a failure.
      const char* ci = std::getenv("CI");
      ASSERT_FALSE(ci != nullptr && std::string_view(ci) == "true")
          << "design document not found at '" << document.string()
          << "'; configure with -DTOVRA_DESIGN_DOC=<path to DESIGN.md>";
      GTEST_SKIP() << "no design document at '" << document.string() << "'";
    }
    table_ = ParseIncludeTable(ReadFile(document));
    ASSERT_FALSE(table_.empty()) << "no include table in " << document.string();
  }

  IncludeTable table_;
};

TEST_F(SourceTreeTest, EverySourceDirectoryHasARow) {
  for (const auto& entry : fs::directory_iterator(TOVRA_SOURCE_DIR)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(table_.contains(entry.path().filename().string()))
        << "src/" << entry.path().filename().string() << " is missing from the include table";
  }
}

TEST_F(SourceTreeTest, EveryIncludeFollowsTheTable) {
  static const std::regex kQuotedInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  const fs::path root = TOVRA_SOURCE_DIR;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() ||
        (extension != ".h" && extension != ".cpp" && extension != ".c")) {
      continue;
    }
    const fs::path relative = fs::relative(entry.path(), root);
    const std::string directory = relative.begin()->string();
    std::istringstream lines(ReadFile(entry.path()));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, kQuotedInclude)) continue;
      const auto violation = IncludeViolation(table_, directory, match[1].str());
      EXPECT_FALSE(violation.has_value())
          << "src/" << relative.string() << ":" << number << ": #include \"" << match[1].str()
          << "\": " << violation.value_or("");
    }
  }
}

}  // namespace
}  // namespace houserules
