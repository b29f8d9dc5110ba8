// The process context: sizes, the parameter-change store, sample counts and channel operations.
#include "framework/process/context.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/param/builder.h"

namespace corvan::process {
namespace {

// Covers what block processing does with its context: collect parameter changes, sort and apply
// them, work out the sample count, and move audio and events. Changes go into a store of fixed
// capacity that merges or drops when full, so its counters matter as much as its values. Applying
// a change goes through the registry given at construction. Channel operations work on the spans
// placed in Input and Output, or bus by bus through Buses.
TEST(ContextTest, SizesFollowTheMaximumBlockSize) {
  struct Case {
    int32_t maxBlockSize;
    size_t changes;
    size_t work;
  };
  // The change capacity follows the block size but is held between 128 and 16384, while the work
  // buffers take the block size itself: 20000 gives 16384 changes and 20000 samples. A negative
  // size counts as 0 samples and still gets 128 changes.
  const Case cases[] = {{64, 128, 64}, {20000, 16384, 20000}, {8192, 8192, 8192}, {-5, 128, 0}};
  for (const Case& c : cases) {
    Context context(c.maxBlockSize, nullptr);
    EXPECT_EQ(context.ParameterChangeCapacity(), c.changes) << c.maxBlockSize;
    EXPECT_EQ(context.WorkBuffer().size(), c.work);
    EXPECT_EQ(context.TempBuffer().size(), c.work);
  }
  auto context = NewContext(256, nullptr);
  EXPECT_EQ(context->Buses, nullptr);
  EXPECT_GE(context->SampleIn().capacity(), maxScratchChannels);
  EXPECT_GE(context->EventScratch().capacity(), eventScratchCapacity);
  EXPECT_GE(context->Events().Output().Capacity(), midi::defaultQueueCapacity);
  EXPECT_FALSE(context->HasParameterChanges());
}

// A full store of 128 changes for parameters 0..3 in turn (offset = position).
class FullChangeStoreTest : public ::testing::Test {
 protected:
  // A block size of 64 gives the minimum capacity of 128, so this loop fills the store exactly and
  // the next change must merge or be dropped.
  void SetUp() override {
    for (int32_t i = 0; i < 128; ++i) {
      context.AddParameterChange(static_cast<uint32_t>(i % 4), 0.1, i);
    }
  }
  Context context{64, nullptr};
};

TEST_F(FullChangeStoreTest, CoalescesIntoTheLatestEntryOfTheSameParameter) {
  // Merging overwrites the newest entry in place, so the count stays 128 and the older entry at
  // 121 keeps its value. Offset 500 lies beyond the block of 64 and is stored as given.
  context.AddParameterChange(1, 0.9, 500);
  auto changes = context.GetParameterChanges();
  ASSERT_EQ(changes.size(), 128u);
  // The latest change of parameter 1 sat at position 125.
  EXPECT_EQ(changes[125].Value, 0.9);
  EXPECT_EQ(changes[125].SampleOffset, 500);
  EXPECT_EQ(changes[121].Value, 0.1);
  EXPECT_EQ(context.CoalescedParameterChanges(), 1u);
  EXPECT_EQ(context.DroppedParameterChanges(), 0u);
}

TEST_F(FullChangeStoreTest, DropsAChangeOfAParameterNotPresent) {
  context.AddParameterChange(9, 0.9, 3);
  context.AddParameterChange(10, 0.9, 3);
  EXPECT_EQ(context.GetParameterChanges().size(), 128u);
  EXPECT_EQ(context.DroppedParameterChanges(), 2u);
  EXPECT_EQ(context.CoalescedParameterChanges(), 0u);
  for (const ParameterChange& change : context.GetParameterChanges()) {
    EXPECT_LT(change.ParamID, 4u);
  }
  context.ResetParameterChanges();
  EXPECT_FALSE(context.HasParameterChanges());
  EXPECT_EQ(context.DroppedParameterChanges(), 0u);
}

TEST(ContextTest, SortIsStableByOffset) {
  Context context(64, nullptr);
  context.AddParameterChange(1, 0.1, 5);
  context.AddParameterChange(2, 0.2, 0);
  context.AddParameterChange(3, 0.3, 5);
  context.AddParameterChange(4, 0.4, 3);
  context.SortParameterChanges();
  std::vector<std::pair<int32_t, uint32_t>> got;
  for (const ParameterChange& change : context.GetParameterChanges()) {
    got.emplace_back(change.SampleOffset, change.ParamID);
  }
  // Parameters 1 and 3 share offset 5 and keep the order they were added in. For two changes of
  // one parameter at the same offset, this lets the later one win when they are applied in turn.
  EXPECT_EQ(got, (std::vector<std::pair<int32_t, uint32_t>>{{0, 2}, {3, 4}, {5, 1}, {5, 3}}));
}

TEST(ContextTest, SortMatchesAStableSortOnALargeStore) {
  Context context(16384, nullptr);
  std::vector<ParameterChange> expected;
  // A fixed seed makes the sequence repeatable. The top 8 bits give offsets from 0 to 255, so
  // 10000 changes collide often, and their unique IDs reveal a swap among equals. The capacity of
  // 16384 rules out merging and dropping.
  uint32_t seed = 12345;
  for (uint32_t i = 0; i < 10000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const auto offset = static_cast<int32_t>(seed >> 24);  // many equal offsets
    context.AddParameterChange(i, 0, offset);
    expected.push_back({i, 0, offset});
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.SampleOffset < b.SampleOffset; });
  context.SortParameterChanges();
  auto changes = context.GetParameterChanges();
  ASSERT_EQ(changes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(changes[i].ParamID, expected[i].ParamID) << i;
  }
}

TEST(ContextTest, ApplyParameterChangeSetsKnownParametersOnly) {
  auto registry = param::NewRegistry();
  auto mix = param::New(1, "Mix").Build();
  ASSERT_FALSE(registry->Add({mix}));
  Context context(64, registry.get());
  // Values above 1 are clamped, and NaN leaves the earlier value in place.
  context.ApplyParameterChange({1, 1.7, 0});
  EXPECT_EQ(mix->GetNormalized(), 1);
  context.ApplyParameterChange({1, std::numeric_limits<double>::quiet_NaN(), 0});
  EXPECT_EQ(mix->GetNormalized(), 1);
  context.ApplyParameterChange({2, 0.5, 0});  // unknown: nothing happens
  EXPECT_EQ(mix->GetNormalized(), 1);
  Context withoutRegistry(64, nullptr);
  withoutRegistry.ApplyParameterChange({1, 0.5, 0});
  EXPECT_EQ(mix->GetNormalized(), 1);
  EXPECT_EQ(withoutRegistry.FindParameter(1), nullptr);

  // A parameter registered after the context was made is still found, through the registry.
  auto late = param::New(0, "Late").Build();
  // ID 0 points at the first position, but Mix with ID 1 was registered there. A lookup that
  // trusted the position without comparing the ID would return the wrong parameter.
  ASSERT_FALSE(registry->Add({late}));
  EXPECT_EQ(context.FindParameter(0), late.get());
  EXPECT_EQ(context.FindParameter(1), mix.get());
  context.ApplyParameterChange({0, 0.25, 0});
  EXPECT_EQ(late->GetNormalized(), 0.25);
}

// IDs numbered from 0 (found by position) mixed with ones that are not (found by search).
TEST(ContextTest, FindParameterByPositionAndBySearch) {
  auto registry = param::NewRegistry();
  std::vector<std::shared_ptr<param::Parameter>> parameters;
  for (uint32_t id : {0u, 1u, 5u, 9u}) parameters.push_back(param::New(id, "P").Build());
  ASSERT_FALSE(registry->Add(parameters));
  Context context(64, registry.get());
  for (const auto& parameter : parameters) {
    EXPECT_EQ(context.FindParameter(parameter->ID), parameter.get()) << parameter->ID;
  }
  // 2 and 3 are valid positions in the list, held by IDs 5 and 9, so a positional hit must be
  // confirmed by its ID; 4, 6 and 10 lie past the end.
  for (uint32_t unknown : {2u, 3u, 4u, 6u, 10u}) {
    EXPECT_EQ(context.FindParameter(unknown), nullptr) << unknown;
  }
}

TEST(ContextTest, NumSamplesFallsBackToTheChannels) {
  std::vector<float> empty;
  std::vector<float> out(48);
  std::vector<float> in(32);
  Context context(64, nullptr);
  EXPECT_EQ(context.NumSamples(), 0);
  // An empty channel does not decide the count, so the output's 48 is used; a filled input then
  // takes precedence with 32.
  context.Input = {std::span<float>(empty)};
  context.Output = {std::span<float>(out)};
  EXPECT_EQ(context.NumSamples(), 48);
  context.Input = {std::span<float>(in)};
  EXPECT_EQ(context.NumSamples(), 32);
  // An explicit count replaces the channel lengths even when it is clamped to 0; otherwise the
  // input would still give 32.
  context.SetNumSamples(-4);
  EXPECT_EQ(context.NumSamples(), 0);
  context.SetNumSamples(17);
  EXPECT_EQ(context.NumSamples(), 17);
}

TEST(ContextTest, ChannelOperations) {
  std::vector<float> in0{1, 2, 3}, in1{4, 5};
  std::vector<float> out0(4, 9), out1(3, 9), out2(2, 9);
  Context context(64, nullptr);
  context.Input = {std::span<float>(in0), std::span<float>(in1)};
  context.Output = {std::span<float>(out0), std::span<float>(out1), std::span<float>(out2)};
  EXPECT_EQ(context.NumInputChannels(), 2);
  EXPECT_EQ(context.NumOutputChannels(), 3);

  // Each pair copies the shorter of its two lengths. Samples beyond that stay, as does the output
  // without an input, whereas PassThrough below fills both with silence.
  context.CopyInputToOutput();
  EXPECT_EQ(out0, (std::vector<float>{1, 2, 3, 9}));
  EXPECT_EQ(out1, (std::vector<float>{4, 5, 9}));
  EXPECT_EQ(out2, (std::vector<float>{9, 9}));

  context.PassThrough();
  EXPECT_EQ(out0, (std::vector<float>{1, 2, 3, 0}));
  EXPECT_EQ(out1, (std::vector<float>{4, 5, 0}));
  EXPECT_EQ(out2, (std::vector<float>{0, 0}));

  context.Clear();
  for (const auto* channel : {&out0, &out1, &out2}) {
    for (float sample : *channel) EXPECT_EQ(sample, 0);
  }
  // Input and output sharing memory (in-place processing) keeps the samples.
  context.Output = {std::span<float>(in0)};
  context.PassThrough();
  EXPECT_EQ(in0, (std::vector<float>{1, 2, 3}));
}

TEST(ContextTest, FramesReadAndWriteOneSampleAcrossChannels) {
  std::vector<float> in0{1, 2, 3}, in1{4};
  std::vector<float> out0(3), out1(1);
  Context context(64, nullptr);
  context.Input = {std::span<float>(in0), std::span<float>(in1)};
  context.Output = {std::span<float>(out0), std::span<float>(out1)};
  auto frame = context.InputFrame(2);
  EXPECT_EQ(std::vector<float>(frame.begin(), frame.end()), (std::vector<float>{3, 0}));
  // This is a scratch frame with one slot per output channel; its values reach the channels when
  // WriteOutputFrame stores them at the given position.
  auto out = context.OutputFrame();
  ASSERT_EQ(out.size(), 2u);
  out[0] = 7;
  out[1] = 8;
  context.WriteOutputFrame(2);  // channel 1 is too short and keeps its samples
  EXPECT_EQ(out0, (std::vector<float>{0, 0, 7}));
  EXPECT_EQ(out1, (std::vector<float>{0}));
}

TEST(ContextTest, PassThroughAllWorksBusByBus) {
  std::vector<float> inA{1, 2}, outA(2, 9), outB(2, 9);
  Context context(64, nullptr);
  context.Buses = NewMultiBusContext(context);
  context.Buses->InputBuses.push_back({{std::span<float>(inA)}, {}});
  context.Buses->OutputBuses.push_back({{std::span<float>(outA)}, {}});
  context.Buses->OutputBuses.push_back({{std::span<float>(outB)}, {}});
  EXPECT_EQ(&context.Buses->Base(), &context);
  EXPECT_EQ(context.Buses->OutputBusCount(), 2);
  EXPECT_EQ(context.Buses->OutputChannelCount(1), 1);
  EXPECT_EQ(context.Buses->OutputChannelCount(5), 0);
  EXPECT_TRUE(context.Buses->InputChannel(0, 1).empty());
  // Output bus 1 has no input bus at its index, so it is silenced instead of keeping its old
  // samples.
  context.PassThroughAll();
  EXPECT_EQ(outA, (std::vector<float>{1, 2}));
  EXPECT_EQ(outB, (std::vector<float>{0, 0}));
}

TEST(ContextTest, EventAccessIsDelegated) {
  Context context(64, nullptr);
  context.AddInputEvent(midi::NewNoteOn(0, 60, 100, 5));
  EXPECT_TRUE(context.HasInputEvents());
  context.AddOutputEvent(midi::NewNoteOn(0, 61, 100, 2));
  // Growing the queue must keep the event already in it, which the append below finds.
  context.ReserveOutputEvents(500);
  EXPECT_GE(context.Events().Output().Capacity(), 500u);
  std::vector<midi::Event> out;
  ASSERT_EQ(context.AppendOutputEvents(out).size(), 1u);
  context.ClearInputEvents();
  EXPECT_FALSE(context.HasInputEvents());
  context.ClearAllEvents();
  out.clear();
  EXPECT_TRUE(context.AppendOutputEvents(out).empty());
}

TEST(TransportTest, SamplesPerBeat) {
  TransportInfo transport;
  transport.Tempo = 120;
  EXPECT_EQ(transport.GetSamplesPerBeat(48000), 0);  // tempo not valid
  transport.HasTempo = true;
  // A beat lasts 60 / 120 = 0.5 seconds, which is 24000 samples at this rate.
  EXPECT_EQ(transport.GetSamplesPerBeat(48000), 24000);
  transport.Tempo = 0;
  EXPECT_EQ(transport.GetSamplesPerBeat(48000), 0);
  transport.TimeSigNumerator = 6;
  transport.TimeSigDenominator = 8;
  EXPECT_EQ(transport.GetBeatsPerBar(), 0);
  transport.HasTimeSignature = true;
  // Beats are counted in quarter notes: 6 * 4 / 8 = 3.
  EXPECT_EQ(transport.GetBeatsPerBar(), 3);
}

}  // namespace
}  // namespace corvan::process
