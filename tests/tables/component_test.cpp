// The component object's tables: one object and count, refused interfaces, forwarded slots.
#include "vst3/component.h"

#include <gtest/gtest.h>

#include <cstring>

#include "table_fixture.h"
#include "vst3/audio_processor.h"
#include "vst3/edit_controller.h"
#include "vst3/unit_info.h"

namespace corvan::tables {
namespace {

// Calls the component object through its raw function tables, as a host does, and checks both the
// answers and what reaches the processor behind it. Each test makes an instance with the fixture's
// createAs, queries more interfaces from it and releases every pointer it got, since all of them
// count on the one refCount in the Component record. The fixture's probe records the calls that
// arrive at the processor, which separates slots answered by the tables alone from slots that are
// forwarded.
TEST_F(TableTest, AllInterfacesShareOneObjectAndOneCount) {
  auto* component = static_cast<vst3::IComponent*>(createAs(vst3::kIComponentIid));
  ASSERT_NE(component, nullptr);
  void* processor = nullptr;
  ASSERT_EQ(
      unknownOf(component)->queryInterface(component, iid(vst3::kIAudioProcessorIid), &processor),
      vst3::kResultOk);
  void* controller = nullptr;
  ASSERT_EQ(
      unknownOf(processor)->queryInterface(processor, iid(vst3::kIEditControllerIid), &controller),
      vst3::kResultOk);
  // The IComponent pointer is also the address of the whole record, while the other two interfaces
  // are members further inside it.
  auto* record = reinterpret_cast<Component*>(component);
  EXPECT_EQ(processor, &record->audioProcessor);
  EXPECT_EQ(controller, &record->editController);
  // One reference comes from creation and one from each of the two queries.
  EXPECT_EQ(record->refCount.load(), 3);

  void* base = nullptr;
  ASSERT_EQ(unknownOf(controller)->queryInterface(controller, iid(vst3::kIPluginBaseIid), &base),
            vst3::kResultOk);
  // IPluginBase leads to the component even when asked of the controller, although the
  // controller's table has initialize and terminate slots of its own.
  EXPECT_EQ(base, component);
  void* unknown = nullptr;
  ASSERT_EQ(unknownOf(processor)->queryInterface(processor, iid(vst3::kFUnknownIid), &unknown),
            vst3::kResultOk);
  // COM identity needs the same FUnknown pointer whichever interface is asked, because hosts
  // compare these pointers to recognise an object.
  EXPECT_EQ(unknown, component);
  EXPECT_EQ(record->refCount.load(), 5);

  // Each pointer is released through its own interface, yet the count falls in one line from 5 to
  // 0.
  EXPECT_EQ(release(base), 4u);
  EXPECT_EQ(release(unknown), 3u);
  EXPECT_EQ(release(controller), 2u);
  EXPECT_EQ(release(processor), 1u);
  // Checked with one reference left, to show that termination waits for the last release.
  EXPECT_EQ(probe().terminateCalls, 0);
  EXPECT_EQ(release(component), 0u);
  EXPECT_EQ(probe().terminateCalls, 1);
}

TEST_F(TableTest, ConditionalAndForeignInterfacesAreRefused) {
  void* component = createAs(vst3::kIComponentIid);
  for (const vst3::Uid* refused : {&vst3::kIUnitInfoIid, &vst3::kIMidiMappingIid,
                                   &vst3::kIConnectionPointIid, &vst3::kIEditController2Iid}) {
    // A non-null start value proves that the refused query itself wrote the null.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(unknownOf(component)->queryInterface(component, iid(*refused), &object),
              vst3::kNoInterface);
    EXPECT_EQ(object, nullptr);
  }
  // Four refused queries leave only the creation reference, so a refusal takes none.
  EXPECT_EQ(countOf(component), 1);
  release(component);
}

TEST_F(TableTest, FixedAnswersOfTheTables) {
  auto* component = static_cast<vst3::IComponent*>(createAs(vst3::kIComponentIid));
  char classId[16];
  // The pattern shows below that the refused call leaves the caller's buffer untouched.
  std::memset(classId, 0x5A, sizeof(classId));
  EXPECT_EQ(component->vtbl->getControllerClassId(component, classId), vst3::kNotImplemented);
  for (char byte : classId) EXPECT_EQ(byte, 0x5A);
  vst3::RoutingInfo in{}, out{};
  EXPECT_EQ(component->vtbl->getRoutingInfo(component, &in, &out), vst3::kNotImplemented);

  void* controllerPointer = nullptr;
  // This query adds a reference, which the release of controllerPointer at the end gives back.
  unknownOf(component)->queryInterface(component, iid(vst3::kIEditControllerIid),
                                       &controllerPointer);
  auto* controller = static_cast<vst3::IEditController*>(controllerPointer);
  // The controller's own initialize does nothing; IComponent's reaches the processor.
  EXPECT_EQ(controller->vtbl->base.initialize(controller, nullptr), vst3::kResultOk);
  EXPECT_EQ(controller->vtbl->base.terminate(controller), vst3::kResultOk);
  EXPECT_EQ(probe().initializeCalls, 0);
  // The list is still empty here, so the class-id and routing calls above were not recorded as
  // host calls either.
  EXPECT_TRUE(probe().hostCalls.empty());
  EXPECT_EQ(component->vtbl->base.initialize(component, nullptr), vst3::kResultOk);
  EXPECT_EQ(probe().initializeCalls, 1);
  ASSERT_EQ(probe().hostCalls.size(), 1u);
  EXPECT_EQ(probe().hostCalls[0].Method, "IComponent.initialize");

  // createView has no result code, so null is the only sign that no view was made.
  EXPECT_EQ(controller->vtbl->createView(controller, "Editor"), nullptr);
  EXPECT_EQ(controller->vtbl->createView(controller, nullptr), nullptr);
  release(controllerPointer);
  release(component);
}

TEST_F(TableTest, ForwardedSlotsReturnTheHandlersResults) {
  auto* component = static_cast<vst3::IComponent*>(createAs(vst3::kIComponentIid));
  void* processorPointer = nullptr;
  unknownOf(component)->queryInterface(component, iid(vst3::kIAudioProcessorIid),
                                       &processorPointer);
  auto* processor = static_cast<vst3::IAudioProcessor*>(processorPointer);
  // The expected latency and tail are non-zero and different, so a default answer or two swapped
  // slots would fail.
  EXPECT_EQ(processor->vtbl->getLatencySamples(processor), 64u);
  EXPECT_EQ(processor->vtbl->getTailSamples(processor), 4800u);
  EXPECT_EQ(processor->vtbl->canProcessSampleSize(processor, vst3::kSample64), vst3::kResultFalse);
  EXPECT_EQ(component->vtbl->setIoMode(component, vst3::kOfflineProcessing), vst3::kResultOk);
  // TBool arrives as one byte; any non-zero byte means on.
  EXPECT_EQ(component->vtbl->setActive(component, 0x80), vst3::kResultOk);
  // Stops the test before back() is called on an empty vector, which would be undefined.
  ASSERT_FALSE(probe().hostCalls.empty());
  EXPECT_EQ(probe().hostCalls.back().Method, "IComponent.setActive");
  // The byte 0x80 is 128 and has its lowest bit clear, yet the handler must see exactly 1; passing
  // the raw value or masking with 1 would fail.
  EXPECT_EQ(probe().hostCalls.back().Int[0], 1);
  release(processorPointer);
  release(component);
}

}  // namespace
}  // namespace corvan::tables
