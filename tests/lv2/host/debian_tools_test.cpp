// The bundle through Debian's own LV2 tools: lv2_validate finds no error, lv2info lists the
// ports and the five presets, lv2apply renders bit for bit what the VST3 bundle renders. A
// tool that is missing skips its test, except under CI, where scripts/setup installs them all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "lv2/host/lilv_host.h"
#include "lv2/host/reference_render.h"

namespace corvan::lv2::testing {
namespace {

// Runs the outside LV2 programs in a shell and judges their exit status, their text or the WAV
// file they write. Each test asks RequireTool before it runs anything and skips when the answer is
// false. With CI set to exactly "true" a failure is recorded first, so the test counts as failed
// although it then skips. The validator gets the bundle's Turtle files by name, while lv2info and
// lv2apply find the bundle through the search path a LilvHost has prepared in the scratch
// directory.
bool RequireTool(const std::string& name) {
  if (HaveTool(name)) return true;
  const char* ci = std::getenv("CI");
  if (ci != nullptr && std::string(ci) == "true") {
    ADD_FAILURE() << name << " is missing; scripts/setup installs it";
  }
  return false;
}

TEST(DebianTools, ValidatorFindsNoError) {
  if (!RequireTool("lv2_validate")) GTEST_SKIP() << "lv2_validate not installed";
  std::string files;
  for (const auto& entry : std::filesystem::directory_iterator(TOVRA_LV2_BUNDLE_PATH)) {
    // Each path brings its own leading space and quotes, so the list can be appended directly to
    // the command name.
    if (entry.path().extension() == ".ttl") files += " '" + entry.path().string() + "'";
  }
  const CommandResult result = RunCommand("lv2_validate" + files + " 2>&1");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Found 0 errors"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("warning"), std::string::npos) << result.output;
}

TEST(DebianTools, InfoListsThePortsAndThePresets) {
  if (!RequireTool("lv2info")) GTEST_SKIP() << "lv2info not installed";
  ScratchDirectory scratch("lv2_info");
  LilvHost host(scratch.Path());
  for (const char* uri : kPluginURIs) {
    // LV2_PATH is set for this one command only, and standard error is dropped so that only the
    // listing itself is searched.
    const CommandResult result =
        RunCommand("LV2_PATH='" + host.SearchPath() + "' lv2info '" + uri + "' 2>/dev/null");
    ASSERT_EQ(result.status, 0) << uri;
    for (const char* text :
         {"Symbol:      in_left", "Symbol:      in_right", "Symbol:      out_left",
          "Symbol:      out_right", "Symbol:      t60", "Symbol:      mix",
          "Symbol:      algorithm", "Default Network Reverb", "Default JC Reverb",
          "Default Blended Reverb", "Short", "Long", "http://lv2plug.in/ns/lv2core#hardRTCapable",
          "Has latency:       no"}) {
      EXPECT_NE(result.output.find(text), std::string::npos) << uri << ": " << text;
    }
    // The heading must be missing altogether: a host that offers no features at all can still load
    // either class.
    EXPECT_EQ(result.output.find("Required Features"), std::string::npos) << result.output;
  }
}

TEST(DebianTools, ApplyRendersWhatTheVST3BundleRenders) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "lv2apply is not instrumented and cannot load a sanitizer build's binary";
#endif
  if (!RequireTool("lv2apply")) GTEST_SKIP() << "lv2apply not installed";
  ScratchDirectory scratch("lv2_apply");
  LilvHost host(scratch.Path());
  const StereoSignal input = TestSignal(2000);
  const std::string in = scratch.Path() + "/in.wav";
  const std::string out = scratch.Path() + "/out.wav";
  WriteSignal(in, input);
  for (int classIndex = 0; classIndex < 2; ++classIndex) {
    const CommandResult result =
        RunCommand("LV2_PATH='" + host.SearchPath() + "' lv2apply -i '" + in + "' -o '" + out +
                   "' -c t60 900 -c mix 40 -c algorithm 3 '" + kPluginURIs[classIndex] + "' 2>&1");
    // Both classes write to the same out.wav, so a failed second run must stop here; otherwise the
    // first class's sound would be read back and compared.
    ASSERT_EQ(result.status, 0) << result.output;
    const StereoSignal applied = ReadSignal(out);
    // The same three values go to both sides, by port symbol for lv2apply and by parameter name
    // for the tool.
    const StereoSignal reference =
        RenderWithTool(scratch.Path(), input, classIndex, 1,
                       {"--set", "T60=900", "--set", "Mix=40", "--set", "Algorithm=3"});
    EXPECT_TRUE(applied.left == reference.left && applied.right == reference.right)
        << kPluginURIs[classIndex];
  }
}

}  // namespace
}  // namespace corvan::lv2::testing
