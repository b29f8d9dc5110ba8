// The library's dynamic symbol table holds exactly the names of cmake/exports.txt.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "bundle_fixture.h"

namespace corvan::e2e {
namespace {

// Compares two sets of names, one read from the list file without its blank and # lines, the other
// parsed from what nm prints for the library. A separate test searches the library's dynamic
// section, as readelf prints it, for runtime libraries it must not depend on. Both tools run
// through popen, so the machine running the tests needs them.
std::set<std::string> expectedExports() {
  std::ifstream list(TOVRA_EXPORTS_FILE);
  std::set<std::string> names;
  std::string line;
  while (std::getline(list, line)) {
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

std::set<std::string> definedDynamicSymbols() {
  std::string command = "nm -D --defined-only '" + libraryPath() + "'";
  std::set<std::string> names;
  FILE* output = popen(command.c_str(), "r");
  if (output == nullptr) return names;
  char line[1024];
  while (std::fgets(line, sizeof(line), output) != nullptr) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // The name is the last field, so "0000000000012340 T GetPluginFactory" gives
    // "GetPluginFactory".
    size_t lastSpace = text.find_last_of(' ');
    names.insert(lastSpace == std::string::npos ? text : text.substr(lastSpace + 1));
  }
  // pclose returns nm's exit status, so a failed run shows here and not just as missing names.
  EXPECT_EQ(pclose(output), 0) << command;
  return names;
}

TEST(ExportsTest, DynamicSymbolTableIsExactlyTheExportList) {
  std::set<std::string> expected = expectedExports();
  ASSERT_GT(expected.size(), 100u);  // the list file was found and read
  std::set<std::string> actual = definedDynamicSymbols();
  // Checking each direction in its own loop names every differing symbol.
  for (const std::string& name : expected) {
    EXPECT_TRUE(actual.count(name)) << "missing export " << name;
  }
  for (const std::string& name : actual) {
    EXPECT_TRUE(expected.count(name)) << "unexpected export " << name;
  }
}

TEST(ExportsTest, LibraryNeedsNoCxxRuntimeOrLibmd) {
  std::string command = "readelf -d '" + libraryPath() + "'";
  FILE* output = popen(command.c_str(), "r");
  ASSERT_NE(output, nullptr);
  std::string text;
  char line[512];
  while (std::fgets(line, sizeof(line), output) != nullptr) text += line;
  pclose(output);
  // A plain substring search also matches a versioned name such as libstdc++.so.6.
  EXPECT_EQ(text.find("libstdc++"), std::string::npos) << text;
  EXPECT_EQ(text.find("libgcc_s"), std::string::npos) << text;
  EXPECT_EQ(text.find("libmd"), std::string::npos) << text;
}

}  // namespace
}  // namespace corvan::e2e
