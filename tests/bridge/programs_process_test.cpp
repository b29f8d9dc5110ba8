// Program selection through the host's own calls: a selection made while processing runs is
// loaded by the next process call before its audio, or by the host's own change at its sample
// position, and a state load drops it.
#include <gtest/gtest.h>

#include <vector>

#include "controller_fixture.h"
#include "support/host/fake_events.h"
#include "support/host/process_data.h"
#include "support/streams/fake_host_stream.h"

namespace corvan::bridge {
namespace {

using corvan::testing::FakeParameterChanges;
using corvan::testing::ProcessDataBuilder;

class ProgramProcessTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    plugin_->setup.programs = fivePrograms();
    id_ = create();
    ASSERT_NE(id_, 0u);
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000};
    ASSERT_EQ(BridgeAudioSetupProcessing(id_, &setup), vst3::kResultOk);
    ASSERT_EQ(BridgeAudioSetProcessing(id_, 1), vst3::kResultOk);
  }
  vst3::tresult select(double normalized) {
    return BridgeEditControllerSetParamNormalized(id_, kProgramID, normalized);
  }
  // One block of 256 samples with the given automation.
  vst3::tresult process(FakeParameterChanges* changes = nullptr) {
    ProcessDataBuilder block(2, 256);
    if (changes != nullptr) block.inputChanges(changes->changes());
    return BridgeAudioProcess(id_, &block.data());
  }
  const std::vector<int32_t>& applied() { return probe().appliedPrograms; }

  ComponentID id_ = 0;
};

TEST_F(ProgramProcessTest, TwoQuickSelectionsLoadTheSecondBeforeTheNextBlocksAudio) {
  ASSERT_EQ(select(0.25), vst3::kResultOk);
  ASSERT_EQ(select(1.0), vst3::kResultOk);
  EXPECT_TRUE(applied().empty());
  ASSERT_EQ(process(), vst3::kResultOk);
  EXPECT_EQ(applied(), (std::vector<int32_t>{4}));
  EXPECT_EQ(probe().programsLoadedAtEachProcess, (std::vector<size_t>{1}));
  EXPECT_EQ(BridgeEditControllerGetParamNormalized(id_, kProgramID), 1.0);
}

TEST_F(ProgramProcessTest, TheHostsOwnChangeLoadsTheRequestedProgramOnceAtItsOffset) {
  ASSERT_EQ(select(0.25), vst3::kResultOk);  // program 1
  FakeParameterChanges changes;
  changes.add(kProgramID, {{100, 0.25}});
  ASSERT_EQ(process(&changes), vst3::kResultOk);
  EXPECT_EQ(applied(), (std::vector<int32_t>{1}));
  // [0, 100) ran with the old program, [100, 256) with program 1.
  EXPECT_EQ(probe().programsLoadedAtEachProcess, (std::vector<size_t>{0, 1}));
  ASSERT_EQ(process(), vst3::kResultOk);
  EXPECT_EQ(applied(), (std::vector<int32_t>{1}));
}

TEST_F(ProgramProcessTest, AStateLoadDropsAParkedSelection) {
  corvan::fakes::FakeHostStream saved;
  ASSERT_EQ(BridgeComponentGetState(id_, saved.Stream()), vst3::kResultOk);
  ASSERT_EQ(select(1.0), vst3::kResultOk);
  corvan::fakes::FakeHostStream restored(saved.data);
  ASSERT_EQ(BridgeComponentSetState(id_, restored.Stream()), vst3::kResultOk);
  ASSERT_EQ(process(), vst3::kResultOk);
  EXPECT_TRUE(applied().empty());
  EXPECT_EQ(BridgeEditControllerGetParamNormalized(id_, kProgramID), 0.5);  // from the state
}

TEST_F(ProgramProcessTest, AfterProcessingStopsSelectionsLoadAtOnceAgain) {
  ASSERT_EQ(BridgeAudioSetProcessing(id_, 0), vst3::kResultOk);
  ASSERT_EQ(select(0.0), vst3::kResultOk);
  EXPECT_EQ(applied(), (std::vector<int32_t>{0}));
}

}  // namespace
}  // namespace corvan::bridge
