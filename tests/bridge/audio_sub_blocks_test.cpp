// A processor that takes a block's automated sub-blocks in one call: where each sub-block begins
// and with which values, and that the audio then runs once over the whole block.
#include <gtest/gtest.h>

#include "audio_instance.h"
#include "framework/process/sub_blocks.h"
#include "support/audio/test_processor.h"
#include "support/host/fake_events.h"
#include "support/host/process_data.h"

namespace corvan::bridge {
namespace {

using corvan::testing::FakeParameterChanges;
using corvan::testing::ProcessDataBuilder;

// A processor that accepts sub-blocks is created through the bridge and writes each callback to a
// log shared with the test. For every case the log is cleared, one block with its parameter points
// goes through BridgeAudioProcess, and the log is compared with the expected calls. Points inside
// the block lead to one mark per distinct offset and then a single whole-block call, while a block
// without points takes the ordinary ProcessAudio route. Parameter values carry over from case to
// case, since one instance serves them all.
struct Mark {
  std::ptrdiff_t start;
  std::vector<double> values;  // normalized values of parameters 0 and 1 when it began
  bool operator==(const Mark&) const = default;
};

// What the bridge asked of the processor, in order.
struct SubBlockLog {
  std::vector<Mark> marks;
  std::vector<std::ptrdiff_t> wholeBlocks;  // ProcessSubBlocks: the samples of the block
  std::vector<std::ptrdiff_t> audioCalls;   // ProcessAudio: the samples of the call
};

// The plug-in's factory creates the recorder, so the test holds no pointer to it and reads
// everything through the shared log.
class SubBlockRecorder final : public corvan::testing::GainProcessor,
                               public process::SubBlockProcessor {
 public:
  explicit SubBlockRecorder(std::shared_ptr<SubBlockLog> log)
      : GainProcessor(corvan::testing::stereoEffectLayout(), corvan::testing::gainParameters()),
        log_(std::move(log)) {}

  void ProcessAudio(process::Context& context) override {
    log_->audioCalls.push_back(context.NumSamples());
  }
  void BeginSubBlock(process::Context&, std::ptrdiff_t start) noexcept override {
    // The values are read from the parameters at the moment of the call, which proves that the
    // changes for this offset were applied before the sub-block was announced.
    log_->marks.push_back(
        {start, {params_->Get(0)->GetNormalized(), params_->Get(1)->GetNormalized()}});
  }
  void ProcessSubBlocks(process::Context& context) override {
    log_->wholeBlocks.push_back(context.NumSamples());
    if (context.NumSamples() == 0) return;  // the host gave no buffers to map
    // Both channels must span the whole block, not just the part after the last mark.
    EXPECT_EQ(context.Output.size(), 2u);
    for (const auto& channel : context.Output) {
      EXPECT_EQ(channel.size(), static_cast<size_t>(context.NumSamples()));
    }
  }

 private:
  std::shared_ptr<SubBlockLog> log_;
};

class SubBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto plugin = std::make_shared<corvan::testing::ProcessorPlugin>(
        "test.subblocks", [this]() { return std::make_unique<SubBlockRecorder>(log); });
    object = createInstanceOf(plugin);
    ASSERT_NE(object, nullptr);
    id = componentIDOf(object);
    vst3::ProcessSetup host{vst3::kRealtime, vst3::kSample32, 512, 48000};
    ASSERT_EQ(BridgeAudioSetupProcessing(id, &host), vst3::kResultOk);
    ASSERT_EQ(BridgeAudioSetProcessing(id, 1), vst3::kResultOk);
  }
  // TearDown also runs when an assertion in SetUp fails, so the object may still be null here.
  void TearDown() override {
    if (object != nullptr) object->vtbl->base.unknown.release(object);
  }

  // Cases reset the log by assigning through this pointer. Replacing the pointer instead would
  // leave the recorder writing to the old object.
  std::shared_ptr<SubBlockLog> log = std::make_shared<SubBlockLog>();
  vst3::IComponent* object = nullptr;
  ComponentID id = 0;
};

TEST_F(SubBlockTest, SubBlocksBeginWithTheirValuesAndTheBlockRunsOnce) {
  struct Case {
    const char* name;
    int32_t samples;
    std::vector<std::pair<uint32_t, std::vector<std::pair<int32_t, double>>>> points;
    std::vector<Mark> marks;
    std::vector<std::ptrdiff_t> wholeBlocks;
    std::vector<std::ptrdiff_t> audioCalls;
  };
  // The order of the rows matters. In the first, four points give three marks: the two at 128
  // share one mark with the later value, 0.75, and parameter 1 stays at 0 until 300. The second
  // row then starts from the 0.75 and 0.125 left behind, and its point at 600 lies beyond the 512
  // samples, so no mark shows 0.5. The last row still expects a whole-block call, with 0 samples
  // and no mark.
  const Case cases[] = {
      {"points at 0, twice at 128 and at 300",
       512,
       {{0, {{0, 0.25}, {128, 0.5}, {128, 0.75}}}, {1, {{300, 0.125}}}},
       {{0, {0.25, 0}}, {128, {0.75, 0}}, {300, {0.75, 0.125}}},
       {512},
       {}},
      {"a point past the end takes effect after the block",
       512,
       {{0, {{600, 0.5}}}},
       {{0, {0.75, 0.125}}},
       {512},
       {}},
      {"no points: one ProcessAudio call", 256, {}, {}, {}, {256}},
      {"an empty block with a point begins nothing", 0, {{1, {{0, 0.5}}}}, {}, {0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *log = SubBlockLog{};
    FakeParameterChanges changes;
    for (const auto& [parameter, points] : c.points) changes.add(parameter, points);
    ProcessDataBuilder block(2, c.samples);
    block.inputChanges(changes.changes());
    ASSERT_EQ(BridgeAudioProcess(id, &block.data()), vst3::kResultOk);
    EXPECT_EQ(log->marks, c.marks);
    EXPECT_EQ(log->wholeBlocks, c.wholeBlocks);
    EXPECT_EQ(log->audioCalls, c.audioCalls);
  }
}

}  // namespace
}  // namespace corvan::bridge
