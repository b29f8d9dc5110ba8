// The run callback over the fixture: control values applied once when they change, NaN ignored
// and out-of-range values clamped, long runs cut to the context's length, unconnected ports,
// run(0), and activation that starts from a fresh processor.
#include "lv2/plugin_instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lv2/unit/fixture_plugin.h"

namespace corvan::lv2 {
namespace {

using testing::fixturePlugin;

constexpr uint32_t kInLeft = 0, kInRight = 1, kOutLeft = 2, kOutRight = 3, kGain = 4, kMode = 5;

class PluginInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto [created, err] = pluginInstance::Create(plugin, 48000, 16);
    ASSERT_FALSE(err) << err.Text();
    instance = std::move(created);
    for (size_t i = 0; i < in.size(); ++i) in[i] = 1.0f + static_cast<float>(i % 3);
    connectAll();
    ASSERT_FALSE(instance->Activate());
  }
  void connectAll() {
    instance->ConnectPort(kInLeft, in.data());
    instance->ConnectPort(kInRight, in.data());
    instance->ConnectPort(kOutLeft, left.data());
    instance->ConnectPort(kOutRight, right.data());
    instance->ConnectPort(kGain, &gain);
    instance->ConnectPort(kMode, &mode);
  }
  testing::fixtureProcessor& processor() { return *plugin.last; }

  fixturePlugin plugin;
  std::unique_ptr<pluginInstance> instance;
  std::vector<float> in = std::vector<float>(100);
  std::vector<float> left = std::vector<float>(100, -1.0f);
  std::vector<float> right = std::vector<float>(100, -1.0f);
  float gain = 2;
  float mode = 0;
};

TEST_F(PluginInstanceTest, ControlValuesReachTheParametersOnlyWhenTheyChange) {
  struct Step {
    float gain;
    float expectedGain;  // plain value in force after the run
    size_t newAutomations;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // The first run applies both controls; then only what changed, NaN and infinities ignored,
  // out-of-range values clamped to the range.
  for (const Step& step : std::initializer_list<Step>{{2, 2, 2},
                                                      {2, 2, 0},
                                                      {3, 3, 1},
                                                      {nan, 3, 0},
                                                      {infinity, 3, 0},
                                                      {9, 4, 1},
                                                      {-5, 0, 1},
                                                      {1, 1, 1}}) {
    gain = step.gain;
    const size_t before = processor().automated.size();
    instance->Run(8);
    EXPECT_EQ(processor().automated.size() - before, step.newAutomations) << step.gain;
    EXPECT_EQ(processor().GetParameters()->Get(testing::kGainID)->GetPlain(), step.expectedGain)
        << step.gain;
    EXPECT_EQ(left[0],
              in[0] * step.expectedGain + static_cast<float>(processor().blockLengths.size() - 1));
  }
}

TEST_F(PluginInstanceTest, LongRunsArePiecesOfTheContextLength) {
  instance->Run(40);
  EXPECT_EQ(processor().blockLengths, (std::vector<std::ptrdiff_t>{16, 16, 8}));
  // Each piece wrote its own part of the host's buffers.
  for (size_t i = 0; i < 40; ++i) {
    const float block = static_cast<float>(i / 16);
    ASSERT_EQ(left[i], in[i] * 2 + block) << i;
    ASSERT_EQ(right[i], in[i] * 2 + block) << i;
  }
  EXPECT_EQ(left[40], -1.0f);
  // The main buses' views show each piece's channels, as under any host.
  EXPECT_TRUE(processor().busViewsMatch);
  EXPECT_EQ(processor().automated.size(), 2u);  // applied once, before the first piece
}

TEST_F(PluginInstanceTest, RunOfNothingAppliesValuesAndTouchesNoBuffer) {
  gain = 3;
  instance->Run(0);
  EXPECT_TRUE(processor().blockLengths.empty());
  EXPECT_EQ(processor().GetParameters()->Get(testing::kGainID)->GetPlain(), 3);
  EXPECT_EQ(left[0], -1.0f);
}

TEST_F(PluginInstanceTest, UnconnectedPortsReadSilenceAndWriteNowhere) {
  instance->ConnectPort(kInLeft, nullptr);
  instance->ConnectPort(kOutRight, nullptr);
  instance->ConnectPort(kGain, nullptr);  // the parameter keeps its default, 1
  instance->Run(20);
  for (size_t i = 0; i < 20; ++i) ASSERT_EQ(left[i], i < 16 ? 0.0f : 1.0f) << i;
  EXPECT_EQ(right[0], -1.0f);
  EXPECT_EQ(processor().GetParameters()->Get(testing::kGainID)->GetPlain(), 1);
  // Ports beyond the layout are ignored, as is a run with nothing connected.
  instance->ConnectPort(99, in.data());
  for (uint32_t port = 0; port <= kMode; ++port) instance->ConnectPort(port, nullptr);
  instance->Run(33);
  EXPECT_EQ(processor().blockLengths.size(), 5u);
}

TEST_F(PluginInstanceTest, InPlaceBuffers) {
  std::vector<float> shared(in.begin(), in.begin() + 10);
  instance->ConnectPort(kInLeft, shared.data());
  instance->ConnectPort(kOutLeft, shared.data());
  instance->Run(10);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(shared[i], in[i] * 2) << i;
}

TEST_F(PluginInstanceTest, ActivationStartsAFreshProcessorWithTheConnectedValues) {
  instance->Run(8);
  instance->Run(8);
  testing::fixtureProcessor* first = plugin.last;
  EXPECT_EQ(first->blockLengths.size(), 2u);
  instance->Deactivate();
  ASSERT_FALSE(instance->Activate());
  ASSERT_NE(plugin.last, first);
  instance->Run(8);
  // No history: the new processor's first block, and the unchanged gain applied again.
  EXPECT_EQ(left[0], in[0] * 2);
  EXPECT_EQ(processor().automated.size(), 2u);
}

TEST(PluginInstance, RefusedRateFailsWithTheProcessorsMessage) {
  fixturePlugin plugin;
  struct Case {
    double rate;
    const char* text;
  };
  for (const Case& c :
       std::initializer_list<Case>{{1, "fixture: unsupported sample rate 1"},
                                   {-48000, "fixture: unsupported sample rate -48000"}}) {
    auto [instance, err] = pluginInstance::Create(plugin, c.rate, 512);
    EXPECT_EQ(instance, nullptr);
    EXPECT_EQ(err.Text(), c.text);
  }
}

}  // namespace
}  // namespace corvan::lv2
