// Selecting factory programs: right away while audio is off, through the selection word while
// it runs (two quick selections, the host's own change in the block, a state load), and what
// happens when the processor's hook fails.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "controller_fixture.h"
#include "framework/process/context.h"

namespace corvan::bridge {
namespace {

using Changes = std::vector<process::ParameterChange>;

class ProgramSelectionTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    plugin_->setup.programs = fivePrograms();
    id_ = create();
    ASSERT_NE(id_, 0u);
  }
  vst3::tresult select(double normalized) {
    return BridgeEditControllerSetParamNormalized(id_, kProgramID, normalized);
  }
  controllerState& controller() { return controllerOf(id_); }
  factoryPrograms& programs() { return *controller().programs(); }
  uint32_t word() { return programs().selectionWord(); }
  double shown() { return BridgeEditControllerGetParamNormalized(id_, kProgramID); }
  const std::vector<int32_t>& applied() { return probe().appliedPrograms; }

  ComponentID id_ = 0;
};

TEST_F(ProgramSelectionTest, WithoutProcessingAValueLoadsItsProgramAtOnce) {
  struct Case {
    double normalized;
    int32_t program;  // 4 steps: index = round(4 * value), halves away from zero
  };
  const Case cases[] = {{0.6, 2 /* 2.4 */}, {0.625, 3 /* 2.5 */}, {0.0, 0},
                        {1.0, 4},           {0.374, 1},           {1.5, 4 /* clamped */}};
  std::vector<int32_t> expected;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.normalized);
    const bool alreadyShown = shown() * 4 == test.program;
    ASSERT_EQ(select(test.normalized), vst3::kResultOk);
    if (!alreadyShown) expected.push_back(test.program);
    EXPECT_EQ(applied(), expected);
    EXPECT_EQ(shown(), test.program / 4.0);
  }
  EXPECT_EQ(expected, (std::vector<int32_t>{3, 0, 4, 1, 4}));  // 0.6 picked the shown program
  EXPECT_EQ(word(), 0u);
}

TEST_F(ProgramSelectionTest, SelectingTheShownProgramLoadsNothing) {
  ASSERT_EQ(select(0.5), vst3::kResultOk);  // program 2, shown since creation
  EXPECT_TRUE(applied().empty());
}

TEST_F(ProgramSelectionTest, NonFiniteSelectionsFail) {
  EXPECT_EQ(select(std::numeric_limits<double>::quiet_NaN()), vst3::kResultFalse);
  EXPECT_EQ(select(std::numeric_limits<double>::infinity()), vst3::kResultFalse);
  programs().setRunning(true);
  EXPECT_EQ(select(std::numeric_limits<double>::quiet_NaN()), vst3::kResultFalse);
  EXPECT_EQ(word(), programsRunning);  // nothing parked
  EXPECT_TRUE(applied().empty());
}

TEST_F(ProgramSelectionTest, WhileProcessingTwoQuickSelectionsLoadOnlyTheSecond) {
  programs().setRunning(true);
  ASSERT_EQ(select(0.25), vst3::kResultOk);  // program 1
  ASSERT_EQ(select(1.0), vst3::kResultOk);   // program 4 replaces it
  EXPECT_TRUE(applied().empty());            // nothing loads on the controller's thread
  EXPECT_EQ(word(), programsRunning | 5u);
  EXPECT_EQ(shown(), 0.5);

  programs().applyPending({}, nullptr);  // next block start
  EXPECT_EQ(applied(), (std::vector<int32_t>{4}));
  EXPECT_EQ(shown(), 1.0);
  EXPECT_EQ(word(), programsRunning);
  programs().applyPending({}, nullptr);
  EXPECT_EQ(applied().size(), 1u);
}

TEST_F(ProgramSelectionTest, TheHostsOwnChangeInTheBlockLoadsTheRequestedProgramOnce) {
  programs().setRunning(true);
  ASSERT_EQ(select(0.25), vst3::kResultOk);  // program 1
  const Changes block = {{kMixID, 0.3, 0}, {kProgramID, 0.25, 100}};
  programs().applyPending(block, nullptr);
  EXPECT_TRUE(applied().empty());  // not at block start: at offset 100
  EXPECT_EQ(word(), programsRunning);
  // The audio path reaches offset 100 and applies the host's change there.
  ASSERT_TRUE(controller().isProgramParameter(kProgramID));
  programs().applyChange(0.25, 0, nullptr);
  EXPECT_EQ(applied(), (std::vector<int32_t>{1}));
  programs().applyPending({}, nullptr);  // the next block has nothing left to do
  EXPECT_EQ(applied(), (std::vector<int32_t>{1}));
}

TEST_F(ProgramSelectionTest, ARequestWaitsWhileTheHostSelectsAnotherProgram) {
  programs().setRunning(true);
  ASSERT_EQ(select(0.25), vst3::kResultOk);  // program 1
  // Invalid values of the selection parameter and other parameters do not count.
  const Changes block = {{kProgramID, std::numeric_limits<double>::quiet_NaN(), 0},
                         {kProgramID, 0.75, 64},
                         {kTimeID, 0.25, 0}};
  programs().applyPending(block, nullptr);
  EXPECT_TRUE(applied().empty());
  EXPECT_EQ(word(), programsRunning | 2u);
  programs().applyChange(0.75, 0, nullptr);  // the host's program 3 at offset 64
  programs().applyPending({}, nullptr);      // a later block without such a change
  EXPECT_EQ(applied(), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(shown(), 0.25);
}

TEST_F(ProgramSelectionTest, StoppingKeepsARequestAndStateLoadsDropIt) {
  programs().setRunning(true);
  ASSERT_EQ(select(1.0), vst3::kResultOk);
  programs().setRunning(false);
  EXPECT_EQ(word(), 5u);  // still pending, no longer running
  programs().setRunning(true);
  programs().applyPending({}, nullptr);
  EXPECT_EQ(applied(), (std::vector<int32_t>{4}));

  ASSERT_EQ(select(0.0), vst3::kResultOk);
  programs().discardPending();
  EXPECT_EQ(word(), programsRunning);
  programs().applyPending({}, nullptr);
  EXPECT_EQ(applied(), (std::vector<int32_t>{4}));
}

TEST_F(ProgramSelectionTest, ASelectionWhileStoppedDropsAStaleRequest) {
  programs().setRunning(true);
  ASSERT_EQ(select(0.0), vst3::kResultOk);  // parked: program 0
  programs().setRunning(false);
  ASSERT_EQ(select(0.75), vst3::kResultOk);  // loads program 3 now and drops program 0
  EXPECT_EQ(word(), 0u);
  programs().setRunning(true);
  programs().applyPending({}, nullptr);
  EXPECT_EQ(applied(), (std::vector<int32_t>{3}));
}

TEST_F(ProgramSelectionTest, AFailedLoadLeavesThePreviousProgramShown) {
  probe().applyError = Error::New("bank: slot unreadable");
  EXPECT_EQ(select(1.0), vst3::kResultFalse);
  EXPECT_EQ(shown(), 0.5);
  probe().applyError = Error();
  EXPECT_EQ(select(1.0), vst3::kResultOk);
  EXPECT_EQ(applied(), (std::vector<int32_t>{4}));
}

TEST_F(ProgramSelectionTest, AFailureInTheHookOnTheAudioThreadIsContained) {
  programs().setRunning(true);
  ASSERT_EQ(select(1.0), vst3::kResultOk);
  probe().throwInApply = true;
  ::testing::internal::CaptureStderr();
  programs().applyPending({}, nullptr);
  const std::string diagnostics = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(diagnostics.rfind("corvan: panic in applyFactoryProgram: program hook exploded\n", 0),
            0u);
  EXPECT_EQ(shown(), 0.5);
  EXPECT_EQ(word(), programsRunning);
}

// The controller selects while the audio thread takes requests up at every block start: the
// last selection is the one that ends up loaded, and every load ran on the audio thread.
TEST_F(ProgramSelectionTest, TheNewestSelectionWinsAgainstARunningAudioThread) {
  programs().setRunning(true);
  std::atomic<bool> selecting{true};
  std::thread audio([&] {
    while (selecting.load()) programs().applyPending({}, nullptr);
    programs().applyPending({}, nullptr);
  });
  for (int round = 0; round < 20000; ++round) {
    ASSERT_EQ(select((round % 5) / 4.0), vst3::kResultOk);
  }
  ASSERT_EQ(select(0.25), vst3::kResultOk);  // the last word: program 1
  selecting.store(false);
  audio.join();
  EXPECT_EQ(shown(), 0.25);
  ASSERT_FALSE(applied().empty());
  EXPECT_EQ(applied().back(), 1);
  EXPECT_EQ(word(), programsRunning);
}

TEST_F(ControllerTest, WithoutProgramsNothingIsAProgramParameter) {
  ComponentID id = create();
  controllerState& controller = controllerOf(id);
  EXPECT_EQ(controller.programs(), nullptr);
  EXPECT_FALSE(controller.isProgramParameter(kProgramID));
  controller.discardPendingProgram();
  EXPECT_EQ(BridgeEditControllerSetParamNormalized(id, kProgramID, 0.5), vst3::kResultFalse);
}

}  // namespace
}  // namespace corvan::bridge
