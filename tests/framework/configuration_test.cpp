// Bus layouts: queries, activation and validation texts.
#include "framework/bus/configuration.h"

#include <gtest/gtest.h>

#include "errors/check.h"

namespace corvan::bus {
namespace {

// Exercises bus layouts from construction through queries to activation. A layout comes ready-made
// or from a builder, and GetBusInfo returns a snapshot with copied fields but a live active flag
// shared with the layout. SetBusActive changes that flag, so Active on an older snapshot follows
// while its IsActive field stays. Lookups with a bad index or media type give an empty result or a
// zero count.
TEST(ConfigurationTest, EffectStereoQueries) {
  Configuration stereo = NewEffectStereo();
  EXPECT_EQ(stereo.AudioBuses().size(), 2u);
  EXPECT_TRUE(stereo.EventBuses().empty());
  EXPECT_EQ(stereo.GetBusCount(MediaTypeAudio, DirectionInput), 1);
  EXPECT_EQ(stereo.GetBusCount(MediaTypeAudio, DirectionOutput), 1);
  EXPECT_EQ(stereo.GetBusCount(MediaTypeEvent, DirectionInput), 0);
  EXPECT_EQ(stereo.GetBusCount(static_cast<MediaType>(2), DirectionInput), 0);

  auto out = stereo.GetBusInfo(MediaTypeAudio, DirectionOutput, 0);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Name, "Stereo Out");
  EXPECT_EQ(out->ChannelCount, 2);
  EXPECT_EQ(out->Direction, DirectionOutput);
  EXPECT_EQ(out->BusType, TypeMain);
  EXPECT_TRUE(out->IsActive);
  EXPECT_FALSE(stereo.GetBusInfo(MediaTypeAudio, DirectionOutput, 1));
  EXPECT_FALSE(stereo.GetBusInfo(MediaTypeAudio, DirectionOutput, -1));
  EXPECT_FALSE(stereo.GetBusInfo(static_cast<MediaType>(7), DirectionOutput, 0));
  EXPECT_EQ(stereo.ChannelTotal(DirectionInput), 2);

  Configuration direct = Stereo();
  EXPECT_EQ(direct.GetBusInfo(MediaTypeAudio, DirectionInput, 0)->Name, "Stereo In");
  EXPECT_EQ(direct.GetBusInfo(MediaTypeAudio, DirectionOutput, 0)->Name, "Stereo Out");
  EXPECT_EQ(EffectStereo().GetBusCount(MediaTypeAudio, DirectionOutput), 1);
}

TEST(ConfigurationTest, ActivationIsLiveWhileSnapshotsAndDefaultsStay) {
  Configuration stereo = NewEffectStereo();
  auto before = stereo.GetBusInfo(MediaTypeAudio, DirectionInput, 0);
  ASSERT_FALSE(stereo.SetBusActive(MediaTypeAudio, DirectionInput, 0, false));
  auto after = stereo.GetBusInfo(MediaTypeAudio, DirectionInput, 0);
  EXPECT_FALSE(after->IsActive);
  // The default is kept apart from the live state, so switching the bus off does not change how it
  // is meant to start.
  EXPECT_TRUE(after->DefaultActive());
  // An older snapshot keeps its copied field but shares the live flag.
  EXPECT_TRUE(before->IsActive);
  EXPECT_FALSE(before->Active());
  // The output bus is untouched.
  EXPECT_TRUE(stereo.GetBusInfo(MediaTypeAudio, DirectionOutput, 0)->Active());

  // This layout has no event buses, so the lookup fails; the numbers in the text are the enum
  // values.
  Error err = stereo.SetBusActive(MediaTypeEvent, DirectionInput, 0, true);
  EXPECT_EQ(err.Text(), "bus not found: mediaType=1, direction=0, index=0");
  EXPECT_TRUE(Is(err, ErrBusNotFound));
}

TEST(ConfigurationTest, BusWithoutALiveFlagUsesItsOwnField) {
  Info info;
  info.IsActive = true;
  // Differs from IsActive to show which field answers: without a live flag DefaultActive ignores
  // this one and follows IsActive, and once a flag is attached it returns this one.
  info.defaultActive = false;
  EXPECT_TRUE(info.Active());
  EXPECT_TRUE(info.DefaultActive());
  info.active = std::make_shared<std::atomic<bool>>(false);
  EXPECT_FALSE(info.Active());
  EXPECT_FALSE(info.DefaultActive());
}

// Each Build has to create its own flags. If the two layouts shared them, switching off the first
// one's output would switch off the second one's too.
TEST(ConfigurationTest, LayoutsBuiltFromOneBuilderDoNotShareFlags) {
  Builder builder = NewBuilder().WithStereoInput("In").WithStereoOutput("Out");
  auto [first, firstErr] = builder.Build();
  auto [second, secondErr] = builder.Build();
  ASSERT_FALSE(firstErr);
  ASSERT_FALSE(secondErr);
  ASSERT_FALSE(first.SetBusActive(MediaTypeAudio, DirectionOutput, 0, false));
  EXPECT_TRUE(second.GetBusInfo(MediaTypeAudio, DirectionOutput, 0)->IsActive);
}

TEST(ConfigurationTest, ValidationTexts) {
  struct Case {
    Builder builder;
    std::string want;
    const Error* wrapped;
  };
  // The wrapped pointer names the fixed error expected in the chain, and is null where the
  // builder's own errors wrap none of them. The two empty names show such errors joined line by
  // line under one prefix, and 33 channels is one above the limit.
  Case cases[] = {
      {NewBuilder().WithStereoInput("In"), ErrNoMainOutputBus.Text(), &ErrNoMainOutputBus},
      {NewBuilder(), ErrNoMainOutputBus.Text(), &ErrNoMainOutputBus},
      {NewBuilder().WithAudioOutput("Surround", 33),
       "channel count exceeds maximum: 33 exceeds 32 for bus \"Surround\"",
       &ErrChannelCountTooHigh},
      {NewBuilder().WithStereoOutput("Out").WithAudioInput("Side", 0),
       "invalid channel count 0 for bus \"Side\"", &ErrInvalidChannelCount},
      {NewBuilder().WithStereoInput("").WithStereoOutput(""),
       "builder errors: audio input bus 0: name must not be empty\naudio output bus 0: name must "
       "not be empty",
       nullptr},
  };
  for (Case& c : cases) {
    Error err = c.builder.Validate();
    EXPECT_EQ(err.Text(), c.want);
    if (c.wrapped != nullptr) {
      EXPECT_TRUE(Is(err, *c.wrapped)) << c.want;
    }
    auto [configuration, buildErr] = c.builder.Build();
    EXPECT_EQ(buildErr.Text(), c.want);
    try {
      c.builder.MustBuild();
      // ADD_FAILURE records the problem and lets the loop go on to the remaining cases, where FAIL
      // would leave the test.
      ADD_FAILURE() << "MustBuild accepted: " << c.want;
    } catch (const CheckFailure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.want);
    }
  }
  // An event output is enough of a main output; event channel counts are not checked.
  EXPECT_FALSE(NewBuilder().WithEventOutput("Notes", 0).Validate());
  auto [withEvents, err] =
      NewBuilder().WithEventInput("MIDI In", 16).WithStereoOutput("Out").Build();
  ASSERT_FALSE(err);
  EXPECT_EQ(withEvents.GetBusCount(MediaTypeEvent, DirectionInput), 1);
  EXPECT_EQ(withEvents.GetBusInfo(MediaTypeEvent, DirectionInput, 0)->ChannelCount, 16);
}

}  // namespace
}  // namespace corvan::bus
