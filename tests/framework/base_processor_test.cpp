// The base processor's lifecycle and hooks.
#include "framework/process/base_processor.h"

#include <gtest/gtest.h>

#include <string>

namespace corvan::process {
namespace {

// Checks what a base processor provides before it is configured, then which hooks its lifecycle
// calls run. Initialize stores the sample rate and calls the init hook, whose error goes back to
// the caller. SetActive runs the active hook, preceded by the reset hook when switching off.
// Without a hook, Initialize succeeds.
TEST(BaseProcessorTest, DefaultsToTheStereoLayoutAndAnEmptyRegistry) {
  auto base = NewBaseProcessor();
  ASSERT_NE(base->GetParameters(), nullptr);
  EXPECT_EQ(base->GetParameters()->Count(), 0);
  EXPECT_EQ(base->Parameters(), base->GetParameters());
  EXPECT_EQ(base->GetBuses()->GetBusInfo(bus::MediaTypeAudio, bus::DirectionInput, 0)->Name,
            "Stereo In");
  EXPECT_EQ(base->GetLatencySamples(), 0);
  EXPECT_EQ(base->GetTailSamples(), 0);
  EXPECT_FALSE(base->Initialize(44100, 512));
  EXPECT_EQ(base->SampleRate(), 44100);

  auto custom = NewBaseProcessor(
      bus::NewBuilder().WithAudioInput("Mono", 1).WithAudioOutput("Mono", 1).MustBuild());
  EXPECT_EQ(
      custom->GetBuses()->GetBusInfo(bus::MediaTypeAudio, bus::DirectionInput, 0)->ChannelCount, 1);
}

TEST(BaseProcessorTest, HooksRunInTheDocumentedOrder) {
  BaseProcessor base;
  std::string calls;
  const Error refused = Error::New("refused");
  base.OnInitialize([&](double rate, int32_t block) {
    calls += "init(" + std::to_string(int(rate)) + "," + std::to_string(block) + ")";
    return refused;
  });
  base.OnReset([&] { calls += "reset "; });
  base.OnSetActive([&](bool active) {
    calls += active ? "active " : "inactive ";
    return Error{};
  });
  EXPECT_TRUE(base.Initialize(48000, 64).SameAs(refused));
  EXPECT_EQ(base.SampleRate(), 48000);  // stored before the hook runs
  // Deactivating runs reset before the active hook, even though this processor was not active and
  // its Initialize was refused; activating runs no reset. The shared string records the order
  // across the three hooks.
  EXPECT_FALSE(base.SetActive(false));
  EXPECT_FALSE(base.SetActive(true));
  EXPECT_EQ(calls, "init(48000,64)reset inactive active ");
}

}  // namespace
}  // namespace corvan::process
