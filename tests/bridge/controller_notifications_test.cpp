// The host's component handler: the references the instance holds, edit gestures from the
// editor, the latency change and the dirty mark, with and without IComponentHandler2.
#include "bridge/controller_notifications.h"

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

std::vector<std::string> methodsOf(const FakeComponentHandler& host) {
  std::vector<std::string> methods;
  for (const auto& call : host.calls()) methods.push_back(call.method);
  return methods;
}

TEST_F(ControllerTest, HoldsOneReferenceToTheHandlerWhileItIsSet) {
  ComponentID id = create();
  FakeComponentHandler& first = newHost();
  FakeComponentHandler& second = newHost();
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id, first.handler()), vst3::kResultOk);
  EXPECT_EQ(first.references(), 1);
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id, first.handler()), vst3::kResultOk);
  EXPECT_EQ(first.references(), 1);  // one added, one released
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id, second.handler()), vst3::kResultOk);
  EXPECT_EQ(first.references(), 0);
  EXPECT_EQ(second.references(), 1);
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id, nullptr), vst3::kResultOk);
  EXPECT_EQ(second.references(), 0);

  const auto& calls = probe().hostCalls;
  ASSERT_EQ(calls.size(), 4u);
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].Method, "IEditController.setComponentHandler");
    EXPECT_EQ(calls[i].Int[0], i < 3 ? 1 : 0);
  }
}

TEST_F(ControllerTest, FinalReleaseDropsTheHandler) {
  FakeComponentHandler& host = newHost();
  ComponentID id = create();
  ASSERT_EQ(BridgeEditControllerSetComponentHandler(id, host.handler()), vst3::kResultOk);
  ASSERT_EQ(host.references(), 1);
  releaseAll();
  EXPECT_EQ(host.references(), 0);
}

TEST_F(ControllerTest, AnEditorGestureChangesTheValueAndTellsTheHost) {
  ComponentID id = create();
  FakeComponentHandler& host = newHost();
  BridgeEditControllerSetComponentHandler(id, host.handler());
  EditorParameters parameters(getComponent(id));

  EXPECT_FALSE(parameters.BeginEdit(kMixID));
  EXPECT_FALSE(parameters.PerformEdit(kMixID, 0.25));
  EXPECT_FALSE(parameters.PerformEdit(kMixID, 1.5));  // clamped before anyone sees it
  EXPECT_FALSE(parameters.EndEdit(kMixID));

  const auto calls = host.calls();
  ASSERT_EQ(methodsOf(host),
            (std::vector<std::string>{"beginEdit", "performEdit", "performEdit", "endEdit"}));
  for (const auto& call : calls) EXPECT_EQ(call.id, kMixID);
  EXPECT_EQ(calls[1].value, 0.25);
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

  EXPECT_TRUE(Is(parameters.BeginEdit(4711), ErrInvalidArgument));
  EXPECT_TRUE(Is(parameters.EndEdit(4711), ErrInvalidArgument));
  EXPECT_TRUE(Is(parameters.PerformEdit(4711, 0.5), ErrInvalidArgument));
  EXPECT_TRUE(Is(parameters.PerformEdit(kMixID, std::numeric_limits<double>::quiet_NaN()),
                 ErrInvalidArgument));
  EXPECT_TRUE(Is(parameters.PerformEdit(kMixID, std::numeric_limits<double>::infinity()),
                 ErrInvalidArgument));
  EXPECT_EQ(parameters.Normalized(4711), (std::pair<double, bool>{0.0, false}));
  EXPECT_EQ(parameters.Normalized(kMixID).first, before);
  EXPECT_TRUE(host.calls().empty());
}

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
  EditorParameters parameters(getComponent(id));
  releaseAll();
  EXPECT_EQ(parameters.parameter(kMixID), nullptr);
  EXPECT_TRUE(Is(parameters.PerformEdit(kMixID, 0.5), ErrInvalidArgument));
}

TEST_F(ControllerTest, LatencyChangeRestartsTheComponentWithTheLatencyFlag) {
  ComponentID id = create();
  FakeComponentHandler& host = newHost();
  std::shared_ptr<componentWrapper> wrapper = getComponent(id);
  notifyLatencyChanged(*wrapper);  // no handler yet: nothing happens
  BridgeEditControllerSetComponentHandler(id, host.handler());
  notifyLatencyChanged(*wrapper);
  const auto calls = host.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "restartComponent");
  EXPECT_EQ(calls[0].flags, vst3::kLatencyChanged);
  EXPECT_EQ(host.references(), 1);  // the notification gave back its own reference
}

TEST_F(ControllerTest, DirtyMarkNeedsIComponentHandler2AndTheHostsConsent) {
  ComponentID id = create();
  std::shared_ptr<componentWrapper> wrapper = getComponent(id);
  EXPECT_TRUE(Is(markEditorDirty(*wrapper), ErrNotImplemented));  // no handler at all

  FakeComponentHandler& plain = newHost(FakeComponentHandler::Second::Absent);
  BridgeEditControllerSetComponentHandler(id, plain.handler());
  EXPECT_TRUE(Is(markEditorDirty(*wrapper), ErrNotImplemented));
  EXPECT_TRUE(plain.calls().empty());

  FakeComponentHandler& second = newHost(FakeComponentHandler::Second::Offered);
  BridgeEditControllerSetComponentHandler(id, second.handler());
  EXPECT_FALSE(markEditorDirty(*wrapper));
  ASSERT_EQ(second.calls().size(), 1u);
  EXPECT_EQ(second.calls()[0].method, "setDirty");
  EXPECT_EQ(second.calls()[0].flags, 1);
  EXPECT_EQ(second.references(), 1);  // the IComponentHandler2 reference went back too

  second.answer = vst3::kResultFalse;
  EXPECT_TRUE(Is(markEditorDirty(*wrapper), ErrNotImplemented));
}

}  // namespace
}  // namespace corvan::bridge
