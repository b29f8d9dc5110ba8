// The host's component handler: the references the instance holds, edit gestures from the
// editor, the latency change and the dirty mark, with and without IComponentHandler2.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bridge/controller_editor_parameters.h"
#include "controller_fixture.h"
#include "framework/stream/error_codes.h"
#include "support/host/fake_component_handler.h"

namespace corvan::bridge {
namespace {

using corvan::testing::FakeComponentHandler;

// Checks what reaches a host's component handler when the editor or the instance has something to
// report. A fake handler records each call with its method, id, value and flags, and counts the
// references held on it; the tests compare those records with the parameter state and the
// processor's probe. An instance has to be created first and given the handler, after which
// EditorParameters or the component wrapper triggers the calls. An Error that converts to false
// means success, so EXPECT_FALSE marks the edits that went through.
std::vector<std::string> methodsOf(const FakeComponentHandler& host) {
  std::vector<std::string> methods;
  for (const auto& call : host.calls()) methods.push_back(call.method);
  return methods;
}

TEST_F(ControllerTest, FinalReleaseDropsTheHandler) {
  FakeComponentHandler& host = newHost();
  ComponentID id = create();
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id, host.handler()), vst3::kResultOk);
  ASSERT_EQ(host.references(), 1);
  // This empties the fixture's object list as well, so tear-down does not release the same
  // instance a second time.
  releaseAll();
  // The host keeps its handler alive by this count, so an instance that vanished without giving
  // its reference back would leak it.
  EXPECT_EQ(host.references(), 0);
}

TEST_F(ControllerTest, AnEditorGestureChangesTheValueAndTellsTheHost) {
  ComponentID id = create();
  FakeComponentHandler& host = newHost();
  BridgeEditControllerSetComponentHandler(id, host.handler());
  EditorParameters parameters(getComponent(id));

  // A gesture is bracketed: begin, any number of value changes, then end. The host sees the calls
  // in that same order.
  EXPECT_FALSE(parameters.BeginEdit(kMixID));
  EXPECT_FALSE(parameters.PerformEdit(kMixID, 0.25));
  EXPECT_FALSE(parameters.PerformEdit(kMixID, 1.5));  // clamped before anyone sees it
  EXPECT_FALSE(parameters.EndEdit(kMixID));

  const auto calls = host.calls();
  ASSERT_EQ(methodsOf(host),
            (std::vector<std::string>{"beginEdit", "performEdit", "performEdit", "endEdit"}));
  for (const auto& call : calls) EXPECT_EQ(call.id, kMixID);
  EXPECT_EQ(calls[1].value, 0.25);
  // The host is told 1.0, not the 1.5 that was passed in, so its view and the stored value agree.
  EXPECT_EQ(calls[2].value, 1.0);
  EXPECT_EQ(parameters.Normalized(kMixID), (std::pair<double, bool>{1.0, true}));
  // The edit went through the controller's own path, observer report included.
  EXPECT_EQ(probe().controllerChanges.back(), (std::pair<uint32_t, double>{kMixID, 1.0}));
  EXPECT_EQ(probe().hostCalls.back().Method, "IEditController.setParamNormalized");
}

TEST_F(ControllerTest, EditorEditsThatCannotApplyAreRefusedAndTellNobody) {
  ComponentID id = create();
  FakeComponentHandler& host = newHost();
  BridgeEditControllerSetComponentHandler(id, host.handler());
  EditorParameters parameters(getComponent(id));
  const double before = parameters.Normalized(kMixID).first;

  // The id is looked up before the host is told anything. Otherwise the host could see a gesture
  // open on a parameter that does not exist.
  EXPECT_TRUE(Is(parameters.BeginEdit(4711), ErrInvalidArgument));
  EXPECT_TRUE(Is(parameters.EndEdit(4711), ErrInvalidArgument));
  EXPECT_TRUE(Is(parameters.PerformEdit(4711, 0.5), ErrInvalidArgument));
  // Clamping cannot turn NaN into a usable value, and infinity is refused too instead of being
  // clamped to 1.0. The stored value stays as it was.
  EXPECT_TRUE(Is(parameters.PerformEdit(kMixID, std::numeric_limits<double>::quiet_NaN()),
                 ErrInvalidArgument));
  EXPECT_TRUE(Is(parameters.PerformEdit(kMixID, std::numeric_limits<double>::infinity()),
                 ErrInvalidArgument));
  // The second member tells whether the parameter exists, which sets an unknown id apart from a
  // real value of 0.0.
  EXPECT_EQ(parameters.Normalized(4711), (std::pair<double, bool>{0.0, false}));
  EXPECT_EQ(parameters.Normalized(kMixID).first, before);
  EXPECT_TRUE(host.calls().empty());
}

// The handler slot is optional. Without one the notifications have nowhere to go, but the value
// must still change, as the read through the controller call shows.
TEST_F(ControllerTest, EditorEditsWithoutAHostHandlerStillApply) {
  ComponentID id = create();
  EditorParameters parameters(getComponent(id));
  EXPECT_FALSE(parameters.BeginEdit(kTimeID));
  EXPECT_FALSE(parameters.PerformEdit(kTimeID, 0.75));
  EXPECT_FALSE(parameters.EndEdit(kTimeID));
  EXPECT_EQ(BridgeEditControllerGetParamNormalized(id, kTimeID), 0.75);
}

TEST_F(ControllerTest, EditorParametersOfAReleasedInstanceFindNothing) {
  ComponentID id = create();
  // The object outlives the instance on purpose. Once the instance is released, lookups have to
  // come back empty and edits have to fail cleanly, because an editor may still hold this object.
  EditorParameters parameters(getComponent(id));
  releaseAll();
  EXPECT_EQ(parameters.parameter(kMixID), nullptr);
  EXPECT_TRUE(Is(parameters.PerformEdit(kMixID, 0.5), ErrInvalidArgument));
}

TEST_F(ControllerTest, TheHostsAnswersAndItsSecondInterfaceAreHandledWithCare) {
  ComponentID id = create();
  std::shared_ptr<componentWrapper> wrapper = getComponent(id);
  FakeComponentHandler& host = newHost(FakeComponentHandler::Second::Offered);
  BridgeEditControllerSetComponentHandler(id, host.handler());
  wrapper->notifyLatencyChanged();
  EXPECT_FALSE(wrapper->markEditorDirty());
  // A host that refuses the mark is reported as not implemented; its refusal of an edit
  // notification is simply dropped.
  host.answer = vst3::kResultFalse;
  EXPECT_TRUE(Is(wrapper->markEditorDirty(), ErrNotImplemented));
  // This returns nothing to check, so the recorded endEdit is the evidence that the call was made
  // despite the refusal.
  wrapper->notifyParamEndEdit(kMixID);

  const auto calls = host.calls();
  ASSERT_EQ(methodsOf(host),
            (std::vector<std::string>{"restartComponent", "setDirty", "setDirty", "endEdit"}));
  // The latency change travels as a restart request whose flags say what changed.
  EXPECT_EQ(calls[0].flags, vst3::kLatencyChanged);
  EXPECT_EQ(calls[1].flags, 1);  // setDirty(true)
  EXPECT_EQ(host.references(),
            1);  // every notification and the IComponentHandler2 query gave back their references
}

}  // namespace
}  // namespace corvan::bridge
