// The host tool against the built bundle and against paths that are no bundle.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace corvan::e2e {
namespace {

struct ToolRun {
  std::string output;  // standard output and standard error together
  int status = -1;
};

ToolRun runTool(const std::string& arguments) {
  ToolRun run;
  // The tool unloads the library as a host does; the leak checker would then report the
  // allocations of the library's statically linked C++ runtime, which an unload cannot free.
  std::string command =
      "ASAN_OPTIONS=detect_leaks=0 " + std::string(TOVRA_TOOL_PATH) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) run.output += buffer;
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(ToolTest, InfoListsVendorClassesAndParameters) {
  ToolRun run = runTool(std::string("info ") + TOVRA_BUNDLE_PATH);
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* expected :
       {"Vendor:  Tovra Audio", "URL:     https://tovra.audio", "Classes: 2", "[0] Tovra Reverb\n",
        "[1] Tovra Reverb (Retained)\n", "class id:    379248C8952F411EA5267DFEA313B1B2",
        "class id:    7F3F79090AD74A37B2F820FEE584D850", "category:    Audio Module Class",
        "id 0 \"T60\" [ms]", "range 10 .. 5000, default 500"}) {
    EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
  }
}

TEST(ToolTest, BadBundlesGiveOneLineAndStatusOne) {
  for (const char* path : {"/nonexistent/Nothing.vst3", "/etc/hostname", "/tmp"}) {
    ToolRun run = runTool(std::string("info ") + path);
    EXPECT_EQ(run.status, 1) << path << ": " << run.output;
    EXPECT_EQ(run.output.rfind("tovra: ", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
  }
  EXPECT_EQ(runTool("frobnicate").status, 1);
}

}  // namespace
}  // namespace corvan::e2e
