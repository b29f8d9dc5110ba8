// The LV2 bundle as a host runs it through lilv, compared bit for bit with the VST3 bundle
// rendered by the host tool: every algorithm and every factory program (applied as an LV2
// preset through lilv's state API), at blocks of 1, 64 and 512 frames and at odd block lengths
// with the ports reconnected before every run, for both classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lv2/host/lilv_host.h"
#include "lv2/host/reference_render.h"
#include "tovra/reverb/algorithm.h"

namespace corvan::lv2::testing {
namespace {

constexpr size_t kFrames = 3000;

// Equal sample for sample, reporting the first difference only.
void ExpectSameSignal(const StereoSignal& actual, const StereoSignal& expected,
                      const std::string& what) {
  ASSERT_EQ(actual.Frames(), expected.Frames()) << what;
  for (size_t i = 0; i < expected.Frames(); ++i) {
    if (actual.left[i] != expected.left[i] || actual.right[i] != expected.right[i]) {
      FAIL() << what << ": frame " << i << " is (" << actual.left[i] << ", " << actual.right[i]
             << "), expected (" << expected.left[i] << ", " << expected.right[i] << ")";
    }
  }
}

// The presets of `uri` in the order of their URIs (preset/1 ... preset/5).
std::vector<const LilvNode*> Presets(LilvHost& host, const char* uri, LilvNodes*& owner) {
  LilvNode* presetClass = lilv_new_uri(host.World(), "http://lv2plug.in/ns/ext/presets#Preset");
  owner = lilv_plugin_get_related(host.Plugin(uri), presetClass);
  lilv_node_free(presetClass);
  std::vector<const LilvNode*> presets;
  LILV_FOREACH(nodes, it, owner) presets.push_back(lilv_nodes_get(owner, it));
  std::sort(presets.begin(), presets.end(), [](const LilvNode* a, const LilvNode* b) {
    return std::string(lilv_node_as_uri(a)) < std::string(lilv_node_as_uri(b));
  });
  return presets;
}

class BitIdentityTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch{"lv2_bit_identity"};
  LilvHost host{scratch.Path()};
  StereoSignal input = TestSignal(kFrames);
};

TEST_F(BitIdentityTest, EveryAlgorithmAtEveryBlockSize) {
  for (int classIndex = 0; classIndex < 2; ++classIndex) {
    for (int algorithm = 0; algorithm < tovra::reverb::kAlgorithmCount; ++algorithm) {
      for (const uint32_t block : {1u, 64u, 512u}) {
        const std::string what = std::string(kPluginURIs[classIndex]) + " algorithm " +
                                 std::to_string(algorithm) + " block " + std::to_string(block);
        HostedInstance instance(host, kPluginURIs[classIndex], kRate, static_cast<int32_t>(block));
        ASSERT_TRUE(instance.Valid()) << what;
        instance.Control("t60") = 1200;
        instance.Control("mix") = 45;
        instance.Control("algorithm") = static_cast<float>(algorithm);
        lilv_instance_activate(instance.Instance());
        const StereoSignal lv2 = instance.Process(input, {block});
        lilv_instance_deactivate(instance.Instance());
        const StereoSignal reference =
            RenderWithTool(scratch.Path(), input, classIndex, static_cast<int>(block),
                           {"--set", "T60=1200", "--set", "Mix=45", "--set",
                            "Algorithm=" + std::to_string(algorithm)});
        ExpectSameSignal(lv2, reference, what);
      }
    }
  }
}

TEST_F(BitIdentityTest, EveryFactoryProgramAppliedAsAPreset) {
  for (int classIndex = 0; classIndex < 2; ++classIndex) {
    LilvNodes* owner = nullptr;
    const std::vector<const LilvNode*> presets = Presets(host, kPluginURIs[classIndex], owner);
    ASSERT_EQ(presets.size(), 5u);
    for (int program = 0; program < 5; ++program) {
      for (const uint32_t block : {1u, 64u, 512u}) {
        const std::string what =
            std::string(lilv_node_as_uri(presets[program])) + " block " + std::to_string(block);
        HostedInstance instance(host, kPluginURIs[classIndex], kRate, static_cast<int32_t>(block));
        ASSERT_TRUE(instance.Valid()) << what;
        instance.ApplyPreset(presets[program]);
        lilv_instance_activate(instance.Instance());
        const StereoSignal lv2 = instance.Process(input, {block});
        const StereoSignal reference =
            RenderWithTool(scratch.Path(), input, classIndex, static_cast<int>(block),
                           {"--program", std::to_string(program)});
        ExpectSameSignal(lv2, reference, what);
      }
    }
    lilv_nodes_free(owner);
  }
}

TEST_F(BitIdentityTest, OddBlocksReconnectedPortsAndNoLengthOffered) {
  const StereoSignal reference =
      RenderWithTool(scratch.Path(), input, 0, 512, {"--set", "T60=800", "--set", "Algorithm=4"});
  // With and without the host's maximum block length: without it the runs longer than the
  // fixed context length are processed in pieces.
  for (const int32_t offered : {600, 0}) {
    HostedInstance instance(host, kNormalURI, kRate, offered);
    ASSERT_TRUE(instance.Valid());
    instance.Control("t60") = 800;
    instance.Control("algorithm") = 4;
    lilv_instance_activate(instance.Instance());
    ExpectSameSignal(instance.Process(input, {1, 37, 300, 5, 600, 2, 0}), reference,
                     "odd blocks, maximum offered " + std::to_string(offered));
  }
}

TEST_F(BitIdentityTest, ControlChangedBetweenRunsTakesEffectAtTheNextRun) {
  // The tool's automation point at frame 1024 (1024 / 48000 s), the start of a block: Mix
  // jumps from its default 30 to 80 there.
  const StereoSignal reference =
      RenderWithTool(scratch.Path(), input, 0, 512, {"--automate", "Mix=0.021333333333333333:80"});
  HostedInstance instance(host, kNormalURI, kRate, 512);
  ASSERT_TRUE(instance.Valid());
  lilv_instance_activate(instance.Instance());
  StereoSignal first{std::vector<float>(input.left.begin(), input.left.begin() + 1024),
                     std::vector<float>(input.right.begin(), input.right.begin() + 1024)};
  StereoSignal rest{std::vector<float>(input.left.begin() + 1024, input.left.end()),
                    std::vector<float>(input.right.begin() + 1024, input.right.end())};
  StereoSignal lv2 = instance.Process(first, {512});
  instance.Control("mix") = 80;
  const StereoSignal later = instance.Process(rest, {512});
  lv2.left.insert(lv2.left.end(), later.left.begin(), later.left.end());
  lv2.right.insert(lv2.right.end(), later.right.begin(), later.right.end());
  ExpectSameSignal(lv2, reference, "Mix changed at frame 1024");
}

}  // namespace
}  // namespace corvan::lv2::testing
