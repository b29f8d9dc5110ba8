// A factory program loaded by the plug-in reaches the host: inside process as output parameter
// changes at the program's sample position, and on the controller side as edits of the values
// it changed (at a later run-loop tick or the host's next getState) and one
// restartComponent(kParamValuesChanged) from a later tick, never from inside the host call that
// loaded it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "errors/format.h"
#include "support/host/fake_events.h"
#include "support/host/process_data.h"
#include "support/streams/fake_host_stream.h"
#include "support/view/fake_plug_frame.h"
#include "vst3/edit_controller.h"

namespace corvan::bridge {
namespace {

using corvan::testing::FakeComponentHandler;
using corvan::testing::FakeParameterChanges;
using corvan::testing::FakePlugFrame;
using corvan::testing::ProcessDataBuilder;
using Point = FakeParameterChanges::Point;

// Drives the bridge as a host would and records what comes back. A selection made with select
// reaches the host on two paths: process returns the output parameter points of one block, while
// heard and restarts read back what a fake handler was told. On the handler side nothing arrives
// by itself: tests trigger delivery by hand, with fireAll for a run-loop tick and
// readControllerState for a host's getState. createInstance has to come first, because the helpers
// that call the bridge use the id_ it stores.
class ProgramHostTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    plugin_->setup.programs = fivePrograms();
    // Program 2 ("Default", shown at creation) changes nothing; 3 leaves Mode where it is.
    plugin_->setup.programValues = {{{kTimeID, 0.1}, {kMixID, 0.2}},
                                    {{kTimeID, 0.3}},
                                    {},
                                    {{kTimeID, 0.7}, {kMixID, 0.9}, {kModeID, 0.5}},
                                    {{kModeID, 1.0}}};
  }
  void createInstance() {
    id_ = create();
    // A failed creation answers id 0.
    ASSERT_NE(id_, 0u);
  }
  // Once processing is on, a selection is parked for the next process call instead of being loaded
  // inside select, so tests call this when they need a selection that is still waiting.
  void startProcessing() {
    // 512 is the largest block announced here; process() stays within it with 256 samples.
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000};
    ASSERT_EQ(BridgeAudioSetupProcessing(id_, &setup), vst3::kResultOk);
    ASSERT_EQ(BridgeAudioSetProcessing(id_, 1), vst3::kResultOk);
  }
  // Five programs share the range 0 to 1 in steps of 0.25, so 0.0 picks program 0, 0.25 program 1,
  // 0.75 program 3 and 1.0 program 4.
  vst3::tresult select(double normalized) {
    return BridgeEditControllerSetParamNormalized(id_, kProgramID, normalized);
  }
  // One block of 256 samples with the given automation; what the plug-in wrote back.
  std::vector<Point> process(FakeParameterChanges* input = nullptr) {
    FakeParameterChanges output;
    ProcessDataBuilder block(2, 256);
    // Without input no change list is attached, so any point that comes back stems from a
    // selection made before the block.
    if (input != nullptr) block.inputChanges(input->changes());
    block.outputChanges(output.changes());
    EXPECT_EQ(BridgeAudioProcess(id_, &block.data()), vst3::kResultOk);
    return output.points();
  }
  // A host handler; with `loop` its queryInterface answers the frame's run loop.
  FakeComponentHandler& connectHandler(FakePlugFrame* loop) {
    FakeComponentHandler& host = newHost();
    if (loop != nullptr) {
      void* answer = nullptr;
      // The query hands over a counted reference. It is given back below, or the later checks that
      // loopReferences() is 0 would count this helper's own reference.
      loop->frame()->vtbl->unknown.queryInterface(
          loop->frame(), reinterpret_cast<const char*>(vst3::kIRunLoopIid.bytes), &answer);
      host.runLoop = static_cast<vst3::IRunLoop*>(answer);
      host.runLoop->vtbl->unknown.release(host.runLoop);  // the fake's pointer stays valid
    }
    EXPECT_EQ(BridgeEditControllerSetComponentHandler(id_, host.handler()), vst3::kResultOk);
    return host;
  }
  // The host's calls in order: "begin 10", "perform 10 0.7", "end 10", "restart".
  static std::vector<std::string> heard(const FakeComponentHandler& host) {
    std::vector<std::string> seen;
    for (const auto& call : host.calls()) {
      if (call.method == "beginEdit") seen.push_back(Errorf("begin %d", call.id).Text());
      if (call.method == "performEdit") {
        // %g drops trailing zeros: 0.7 prints as "0.7" but 1.0 as "1", which is why an expected
        // entry reads "perform 12 1".
        seen.push_back(Errorf("perform %d %g", call.id, call.value).Text());
      }
      if (call.method == "endEdit") seen.push_back(Errorf("end %d", call.id).Text());
      if (call.method == "restartComponent") seen.push_back("restart");
    }
    return seen;
  }
  // The written state is thrown away. The call is made for its side effect, since a getState is
  // one of the moments at which waiting edits go out to the handler.
  vst3::tresult readControllerState() {
    corvan::fakes::FakeHostStream stream;
    return BridgeEditControllerGetState(id_, stream.Stream());
  }
  // Also checks each restart on the way: the flags must equal kParamValuesChanged exactly, so an
  // additional flag fails the test too.
  static int restarts(const FakeComponentHandler& host) {
    int count = 0;
    for (const auto& call : host.calls()) {
      if (call.method != "restartComponent") continue;
      EXPECT_EQ(call.flags, vst3::kParamValuesChanged);
      ++count;
    }
    return count;
  }

  ComponentID id_ = 0;
};

// Each case gets its own instance, because a program loaded by one case would alter which values
// count as changed in the next.
TEST_F(ProgramHostTest, AProgramLoadedInProcessIsWrittenIntoTheOutputChanges) {
  struct Case {
    std::string name;
    double parked;  // a selection made before the block; negative: none
    // Pairs of sample offset and normalized program value. The block has 256 samples, so {600,
    // 0.25} asks for program 1 beyond its end and is expected at offset 255.
    std::vector<std::pair<int32_t, double>> automation;
    // Only changed values are listed. Selecting 0.75 loads program 3, which writes Time 0.7 and
    // Mix 0.9, but its Mode 0.5 is already shown and produces no point.
    std::vector<Point> expected;
  };
  const std::vector<Case> cases = {
      {"a parked selection goes out at the block start",
       0.75,
       {},
       {{kTimeID, 0, 0.7}, {kMixID, 0, 0.9}}},
      {"the host's own change goes out at its offset", -1, {{100, 0.25}}, {{kTimeID, 100, 0.3}}},
      {"a change past the block's end goes out at its last sample",
       -1,
       {{600, 0.25}},
       {{kTimeID, 255, 0.3}}},
      {"a parked selection the host makes too goes out once, at its offset",
       0.25,
       {{100, 0.25}},
       {{kTimeID, 100, 0.3}}},
      {"two programs in one block go out at their offsets",
       -1,
       {{0, 0.0}, {128, 1.0}},
       {{kTimeID, 0, 0.1}, {kMixID, 0, 0.2}, {kModeID, 128, 1.0}}},
      {"the program already shown changes nothing", 0.5, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    createInstance();
    startProcessing();
    if (c.parked >= 0) {
      ASSERT_EQ(select(c.parked), vst3::kResultOk);
    }
    FakeParameterChanges input;
    if (!c.automation.empty()) input.add(kProgramID, c.automation);
    EXPECT_EQ(process(&input), c.expected);
    // The second block has no input, so a point here would mean that the first block left its
    // change marked as unreported.
    EXPECT_EQ(process(), std::vector<Point>{}) << "reported again in the next block";
    releaseAll();
  }
}

TEST_F(ProgramHostTest, NoRestartHappensInsideTheCallsThatChangeValues) {
  for (bool withLoop : {true, false}) {
    SCOPED_TRACE(withLoop ? "handler with a run loop" : "handler without a run loop");
    FakePlugFrame loop;
    createInstance();
    FakeComponentHandler& host = connectHandler(withLoop ? &loop : nullptr);
    // A host that holds its processing lock across these calls and takes it again in
    // restartComponent would hang here: the fake fails the test instead.
    std::string inside;
    // inside holds the name of the host call in progress and is empty between calls, so a handler
    // call that finds a name there was made from within that host call.
    host.duringCall = [&](const FakeComponentHandler::Call& call) {
      if (!inside.empty()) ADD_FAILURE() << call.method << " called from inside " << inside;
    };
    corvan::fakes::FakeHostStream saved;
    // Saved before any selection, so both state loads below bring back the values shown at
    // creation.
    ASSERT_EQ(BridgeComponentGetState(id_, saved.Stream()), vst3::kResultOk);
    const std::vector<std::pair<std::string, std::function<vst3::tresult()>>> calls = {
        {"setParamNormalized", [&] { return select(0.0); }},
        {"setState",
         [&] {
           corvan::fakes::FakeHostStream stream(saved.data);
           return BridgeEditControllerSetState(id_, stream.Stream());
         }},
        {"setComponentState",
         [&] {
           corvan::fakes::FakeHostStream stream(saved.data);
           return BridgeEditControllerSetComponentState(id_, stream.Stream());
         }},
        {"setParamNormalized again", [&] { return select(1.0); }},
    };
    for (const auto& [name, call] : calls) {
      inside = name;
      EXPECT_EQ(call(), vst3::kResultOk) << name;
      inside.clear();
    }
    // Only the two selections load a program. The state loads between them restore values without
    // applying one, otherwise program 2 would appear in this list.
    EXPECT_EQ(probe().appliedPrograms, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(restarts(host), 0);
    // Without a run loop on the handler the frame holds no timer, so this tick does nothing and
    // the count stays 0.
    loop.fireAll();
    EXPECT_EQ(restarts(host), withLoop ? 1 : 0) << "one restart for both selections";
    EXPECT_TRUE(loop.timers().empty()) << "the one-shot timer is still registered";
    loop.fireAll();
    EXPECT_EQ(restarts(host), withLoop ? 1 : 0);
    releaseAll();
    // Checked after releaseAll, when the instance must have given back each reference it took on
    // the run loop.
    EXPECT_EQ(loop.loopReferences(), 0);
  }
}

// Program 3 sets Time 0.7, Mix 0.9 and Mode 0.5, which Mode shows already: the host hears the
// two values it changed, each as one edit.
const std::vector<std::string> programThreeEdits = {"begin 10", "perform 10 0.7", "end 10",
                                                    "begin 11", "perform 11 0.9", "end 11"};

TEST_F(ProgramHostTest, TheHostsControlsHearTheValuesAProgramChanged) {
  std::vector<std::string> thenRestart = programThreeEdits;
  thenRestart.push_back("restart");
  struct Case {
    const char* name;
    bool runLoop;
    bool readsState;  // the host reads the controller's state before its loop ticks
    // What the handler has heard in total at two points: after the optional getState, and after
    // the first tick. The second list therefore includes the first.
    std::vector<std::string> atGetState, afterTicks;
  };
  // In the last case select(0.75) is silent, the getState delivers the six edit calls, and the
  // tick adds only the restart. Without a getState the same tick delivers all seven, edits first.
  for (const Case& c : {
           Case{"no run loop: the edits at the next getState", false, true, programThreeEdits,
                programThreeEdits},
           Case{"no run loop and no getState yet: nothing", false, false, {}, {}},
           Case{
               "a run loop: the edits on the tick, then the restart", true, false, {}, thenRestart},
           Case{"a getState before the tick: the edits there, the restart on the tick", true, true,
                programThreeEdits, thenRestart},
       }) {
    SCOPED_TRACE(c.name);
    FakePlugFrame loop;
    createInstance();
    FakeComponentHandler& host = connectHandler(c.runLoop ? &loop : nullptr);
    ASSERT_EQ(select(0.75), vst3::kResultOk);
    EXPECT_TRUE(heard(host).empty()) << "nothing from inside setParamNormalized";
    if (c.readsState) {
      ASSERT_EQ(readControllerState(), vst3::kResultOk);
    }
    EXPECT_EQ(heard(host), c.atGetState);
    loop.fireAll();
    EXPECT_EQ(heard(host), c.afterTicks);
    // Every value is told once, whatever comes later.
    for (int round = 0; round < 2; ++round) {
      // Both triggers are repeated, so edits or a restart that were not marked as delivered would
      // show up a second time.
      ASSERT_EQ(readControllerState(), vst3::kResultOk);
      loop.fireAll();
    }
    // In the case that had neither a run loop nor a getState, the edits arrive with the first
    // getState of the loop above. No restart follows there, since no tick can carry it.
    EXPECT_EQ(heard(host), c.runLoop ? thenRestart : programThreeEdits);
    EXPECT_TRUE(loop.timers().empty());
    releaseAll();
  }
}

TEST_F(ProgramHostTest, OnlyTheValuesThatDifferFromTheLastToldAreEdits) {
  createInstance();
  FakeComponentHandler& host = connectHandler(nullptr);
  ASSERT_EQ(select(0.75), vst3::kResultOk);  // program 3
  // Program 4 sets only Mode, so Time and Mix keep what program 3 gave them. The host was told of
  // neither program, and the getState reports the combined result in one go.
  ASSERT_EQ(select(1.0), vst3::kResultOk);   // program 4 before the host heard of 3: Mode 1
  ASSERT_EQ(readControllerState(), vst3::kResultOk);
  EXPECT_EQ(heard(host), (std::vector<std::string>{"begin 10", "perform 10 0.7", "end 10",
                                                   "begin 11", "perform 11 0.9", "end 11",
                                                   "begin 12", "perform 12 1", "end 12"}));
  ASSERT_EQ(select(0.25), vst3::kResultOk);  // program 1: Time 0.3, the rest stays
  ASSERT_EQ(readControllerState(), vst3::kResultOk);
  // Nine calls from the first report plus three for Time. Indexes 9 to 11 are begin, perform and
  // end of parameter 10; Mix and Mode match what was last told and add nothing.
  ASSERT_EQ(heard(host).size(), 12u);
  EXPECT_EQ(heard(host).back(), "end 10");
  EXPECT_EQ(heard(host)[10], "perform 10 0.3");
}

TEST_F(ProgramHostTest, AHostThatAnswersEditsBySettingTheValuesAgainHearsThemOnce) {
  FakePlugFrame loop;
  createInstance();
  FakeComponentHandler& host = connectHandler(&loop);
  // As hosts that pass every edit back to the controller, the program's own value included.
  host.duringCall = [&](const FakeComponentHandler::Call& call) {
    // Only performEdit carries a value to send back. Answering the begin and end calls as well
    // would repeat the selection without testing more.
    if (call.method != "performEdit") return;
    EXPECT_EQ(BridgeEditControllerSetParamNormalized(id_, call.id, call.value), vst3::kResultOk);
    // Selects the program that is already loaded, from inside its own edit. This must neither load
    // it again nor queue new edits, or host and controller would keep answering each other.
    EXPECT_EQ(select(0.75), vst3::kResultOk);
  };
  ASSERT_EQ(select(0.75), vst3::kResultOk);
  // Several rounds, because an echo mistaken for a new change would only be delivered at a later
  // tick or getState.
  for (int round = 0; round < 3; ++round) {
    loop.fireAll();
    ASSERT_EQ(readControllerState(), vst3::kResultOk);
  }
  std::vector<std::string> once = programThreeEdits;
  once.push_back("restart");
  EXPECT_EQ(heard(host), once);
  EXPECT_EQ(probe().appliedPrograms, (std::vector<int32_t>{3}));
  EXPECT_TRUE(loop.timers().empty());
}

TEST_F(ProgramHostTest, WhileProcessingTheNoticesWaitForTheAudioThreadToLoadTheProgram) {
  FakePlugFrame loop;
  createInstance();
  startProcessing();
  FakeComponentHandler& host = connectHandler(&loop);
  ASSERT_EQ(select(0.75), vst3::kResultOk);
  // Both triggers come too early here: the selection is parked and the values have not changed
  // yet. They must not use up the notice, which is still due after the block.
  loop.fireAll();
  ASSERT_EQ(readControllerState(), vst3::kResultOk);
  EXPECT_TRUE(heard(host).empty()) << "the host would hear the old values";
  // This call plays the audio thread. It loads program 3 and writes its two changed values, Time
  // and Mix, into the output changes.
  EXPECT_EQ(process().size(), 2u);
  EXPECT_TRUE(heard(host).empty()) << "no edit from the audio thread";
  ASSERT_EQ(readControllerState(), vst3::kResultOk);
  EXPECT_EQ(heard(host), programThreeEdits);
  // The getState has delivered the edits, and the restart is left for this tick.
  loop.fireAll();
  EXPECT_EQ(restarts(host), 1);
  EXPECT_TRUE(loop.timers().empty());
}

TEST_F(ProgramHostTest, ReselectingTheShownProgramAsksForNoRestart) {
  FakePlugFrame loop;
  createInstance();
  FakeComponentHandler& host = connectHandler(&loop);
  ASSERT_EQ(select(0.5), vst3::kResultOk);  // "Default", shown since creation
  // Program 2 changes no value, so no timer may be registered, not even one that would fire
  // without effect.
  EXPECT_TRUE(loop.timers().empty());
  loop.fireAll();
  EXPECT_EQ(restarts(host), 0);
}

TEST_F(ProgramHostTest, ReleasingTheInstanceStopsAWaitingRestart) {
  FakePlugFrame loop;
  createInstance();
  startProcessing();
  FakeComponentHandler& host = connectHandler(&loop);
  ASSERT_EQ(select(0.75), vst3::kResultOk);
  // Processing is on and no block has run, so the selection is parked and its timer is pending
  // when the instance is released.
  ASSERT_EQ(loop.timers().size(), 1u);
  releaseAll();
  // A timer left behind would let the run loop call into an instance that is gone.
  EXPECT_TRUE(loop.timers().empty());
  EXPECT_EQ(loop.loopReferences(), 0);
  EXPECT_EQ(restarts(host), 0);
}

// Adds the second route to a run loop: the frame given to an open view, used when the handler
// offers none.
class ProgramViewHostTest : public ProgramHostTest {
 protected:
  // The instance's "editor" view with `frame` set, as a host opens it.
  vst3::IPlugView* openView(FakePlugFrame& frame) {
    void* controller = nullptr;
    objects_.back()->vtbl->base.unknown.queryInterface(
        objects_.back(), reinterpret_cast<const char*>(vst3::kIEditControllerIid.bytes),
        &controller);
    auto* editController = static_cast<vst3::IEditController*>(controller);
    vst3::IPlugView* view = editController->vtbl->createView(editController, "editor");
    // Returns the reference taken by the query above. The view stays with the caller, who has to
    // release it.
    editController->vtbl->base.unknown.release(editController);
    EXPECT_NE(view, nullptr);
    if (view != nullptr) {
      EXPECT_EQ(view->vtbl->setFrame(view, frame.frame()), vst3::kResultOk);
    }
    return view;
  }
};

TEST_F(ProgramViewHostTest, TheViewFramesRunLoopCarriesTheRestart) {
  plugin_->setup.editor = true;
  FakePlugFrame frame;
  createInstance();
  FakeComponentHandler& host = connectHandler(nullptr);  // its handler offers no run loop
  vst3::IPlugView* view = openView(frame);
  ASSERT_NE(view, nullptr);
  // Processing is off, so the program loads within this call and only the restart has to wait for
  // the frame's loop.
  ASSERT_EQ(select(0.0), vst3::kResultOk);
  EXPECT_EQ(restarts(host), 0);
  frame.fireAll();
  EXPECT_EQ(restarts(host), 1);

  // A restart still waiting when the view goes is stopped with it.
  startProcessing();
  // Processing has just been switched on, so this selection stays parked and its restart is still
  // waiting when the view is released.
  ASSERT_EQ(select(1.0), vst3::kResultOk);
  ASSERT_EQ(frame.timers().size(), 1u);
  // The instance lives on here. The view alone has to remove the timer and drop its references to
  // loop and frame, although the frame was never reset to null.
  view->vtbl->unknown.release(view);
  EXPECT_TRUE(frame.timers().empty());
  EXPECT_EQ(frame.loopReferences(), 0);
  EXPECT_EQ(frame.frameReferences(), 0);
}

}  // namespace
}  // namespace corvan::bridge
