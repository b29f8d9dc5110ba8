// The plug-in factory's lifetime and the interfaces it answers.
#include <gtest/gtest.h>

#include <cstring>

#include "bridge/handlers.h"
#include "table_fixture.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/plug_view.h"

// Exercises the plug-in factory through its function table: how long it lives, which interfaces it
// answers, the class records it fills in and the instances it creates. The first test takes the
// factory from GetPluginFactory itself, while the others use the fixture's factory_, on which the
// fixture holds one reference. Instances made through createAs are released within each test, and
// the component IDs and the probe show whether a failed creation left anything behind. The module
// entry points are declared here by hand so that the last test can call them directly.
extern "C" bool ModuleEntry(void*) noexcept;
extern "C" bool ModuleExit() noexcept;

namespace corvan::tables {
namespace {

// A plain TEST is used because the fixture's own reference to the factory would raise the counts
// checked here.
TEST(FactoryLifetimeTest, OneFactoryWhileHeldAndAFreshOneAfterTheLastRelease) {
  auto* first = static_cast<vst3::IPluginFactory*>(GetPluginFactory());
  auto* second = static_cast<vst3::IPluginFactory*>(GetPluginFactory());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // Both GetPluginFactory calls took a reference on the same object, so the count goes from 2 to 1
  // to 0.
  EXPECT_EQ(first->vtbl->unknown.release(first), 1u);
  EXPECT_EQ(second->vtbl->unknown.release(second), 0u);

  // The address is not compared with the old one, since new memory may land in the same place; the
  // count starting again at 1 is what shows a fresh factory.
  auto* fresh = static_cast<vst3::IPluginFactory*>(GetPluginFactory());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->vtbl->unknown.addRef(fresh), 2u);
  EXPECT_EQ(fresh->vtbl->unknown.release(fresh), 1u);
  EXPECT_EQ(fresh->vtbl->unknown.release(fresh), 0u);
}

TEST_F(TableTest, FactoryAnswersOnlyFUnknownAndIPluginFactory) {
  // Starts non-null so that the null check after the first refusal proves the call wrote it.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(
      factory_->vtbl->unknown.queryInterface(factory_, iid(vst3::kIPluginFactory2Iid), &object),
      vst3::kNoInterface);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(
      factory_->vtbl->unknown.queryInterface(factory_, iid(vst3::kIPluginFactory3Iid), &object),
      vst3::kNoInterface);
  ASSERT_EQ(factory_->vtbl->unknown.queryInterface(factory_, iid(vst3::kFUnknownIid), &object),
            vst3::kResultOk);
  EXPECT_EQ(object, factory_);
  // The query took a reference: dropping it leaves ours.
  EXPECT_EQ(factory_->vtbl->unknown.release(factory_), 1u);
  ASSERT_EQ(
      factory_->vtbl->unknown.queryInterface(factory_, iid(vst3::kIPluginFactoryIid), &object),
      vst3::kResultOk);
  EXPECT_EQ(factory_->vtbl->unknown.release(factory_), 1u);
}

TEST_F(TableTest, FactoryInfoAndClassRecords) {
  vst3::PFactoryInfo info;
  // Filling the record first means a flags field that the call failed to write could not pass by
  // luck.
  std::memset(&info, 0x7F, sizeof(info));
  EXPECT_EQ(factory_->vtbl->getFactoryInfo(factory_, &info), vst3::kResultOk);
  EXPECT_EQ(info.flags, 16);
  EXPECT_EQ(factory_->vtbl->countClasses(factory_), 1);

  vst3::PClassInfo classInfo;
  ASSERT_EQ(factory_->vtbl->getClassInfo(factory_, 0, &classInfo), vst3::kResultOk);
  // The class id is 16 raw bytes that may include zeros, so it is compared as memory and not as a
  // string.
  EXPECT_EQ(std::memcmp(classInfo.cid, cid(), 16), 0);
  EXPECT_STREQ(classInfo.name, "Tables");
  EXPECT_STREQ(classInfo.category, "Audio Module Class");

  // With one class only index 0 is valid; 1 is just past the end, and -1 catches a check that
  // tests the upper bound alone.
  for (int32_t index : {1, -1}) {
    std::memset(&classInfo, 0x7F, sizeof(classInfo));
    EXPECT_EQ(factory_->vtbl->getClassInfo(factory_, index, &classInfo), vst3::kResultFalse);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&classInfo);
    // A failed call must clear the whole record, not just its first fields. ASSERT stops at the
    // first wrong byte instead of reporting each one.
    for (size_t at = 0; at < sizeof(classInfo); ++at) ASSERT_EQ(bytes[at], 0) << index << "@" << at;
  }
  // The index is valid here, so the null record alone causes the refusal.
  EXPECT_EQ(factory_->vtbl->getClassInfo(factory_, 0, nullptr), vst3::kInvalidArgument);
}

TEST_F(TableTest, CreateInstanceArgumentChecks) {
  EXPECT_EQ(factory_->vtbl->createInstance(factory_, cid(), iid(vst3::kIComponentIid), nullptr),
            vst3::kInvalidArgument);
  void* object = reinterpret_cast<void*>(1);
  // From here on the out pointer is valid, so every refusal must also set it to null; it is reset
  // to a non-null value before each call.
  EXPECT_EQ(factory_->vtbl->createInstance(factory_, nullptr, iid(vst3::kIComponentIid), &object),
            vst3::kInvalidArgument);
  EXPECT_EQ(object, nullptr);
  object = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory_->vtbl->createInstance(factory_, cid(), nullptr, &object),
            vst3::kInvalidArgument);
  EXPECT_EQ(object, nullptr);
  // A well-formed id that was not registered gives kNoInterface, unlike the null arguments above,
  // which give kInvalidArgument.
  bridge::Digest unknown = bridge::generateDeterministicUID("test.unregistered");
  object = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory_->vtbl->createInstance(factory_, reinterpret_cast<const char*>(unknown.data()),
                                           iid(vst3::kIComponentIid), &object),
            vst3::kNoInterface);
  EXPECT_EQ(object, nullptr);
}

TEST_F(TableTest, CreateInstanceHandsOutTheAskedInterfaceWithOneReference) {
  void* controller = createAs(vst3::kIEditControllerIid);
  ASSERT_NE(controller, nullptr);
  // The controller pointer lies inside the record, so its component field is needed to get back to
  // the start.
  Component* record = static_cast<EditControllerInterface*>(controller)->component;
  EXPECT_EQ(controller, &record->editController);
  // Whatever references creation takes on the way to the controller, the caller must end up with
  // exactly one.
  EXPECT_EQ(record->refCount.load(), 1);
  EXPECT_EQ(release(controller), 0u);

  void* component = createAs(vst3::kIComponentIid);
  ASSERT_NE(component, nullptr);
  // For IComponent the pointer is the record itself, so its table must hold the same
  // queryInterface function that the generic FUnknown view finds.
  EXPECT_EQ(static_cast<Component*>(component)->lpVtbl->base.unknown.queryInterface,
            unknownOf(component)->queryInterface);
  EXPECT_EQ(countOf(component), 1);
  EXPECT_EQ(release(component), 0u);
}

TEST_F(TableTest, AnInterfaceTheComponentLacksDestroysTheInstanceAndBurnsItsID) {
  void* before = createAs(vst3::kIComponentIid);
  // The ID is read before the release, which destroys the record.
  uintptr_t beforeID = static_cast<Component*>(before)->componentID;
  release(before);

  vst3::tresult result = vst3::kResultOk;
  EXPECT_EQ(createAs(vst3::kIPlugViewIid, &result), nullptr);
  EXPECT_EQ(result, vst3::kNoInterface);
  // The instance was made, terminated at its final release and unregistered.
  EXPECT_EQ(probe().terminateCalls, 1);
  // IDs are handed out in sequence: if `before` had 5, the failed instance took 6, which no longer
  // reaches anything, and the next one gets 7. Creating another instance in between would break
  // this count.
  EXPECT_EQ(BridgeComponentSetIoMode(beforeID + 1, 0), vst3::kResultFalse);

  void* after = createAs(vst3::kIComponentIid);
  EXPECT_EQ(static_cast<Component*>(after)->componentID, beforeID + 2);
  release(after);
}

TEST_F(TableTest, ModuleEntryAndExitAnswerTrueAndLeaveObjectsWorking) {
  // The instance is made before the entry and exit calls, so the checks after them show that
  // neither the factory nor a live object was torn down.
  void* component = createAs(vst3::kIComponentIid);
  EXPECT_TRUE(ModuleEntry(nullptr));
  EXPECT_TRUE(ModuleExit());
  EXPECT_EQ(factory_->vtbl->countClasses(factory_), 1);
  auto* icomponent = static_cast<vst3::IComponent*>(component);
  // A successful answer shows that the instance can still be reached after ModuleExit.
  EXPECT_EQ(icomponent->vtbl->setActive(icomponent, 1), vst3::kResultOk);
  release(component);
}

}  // namespace
}  // namespace corvan::tables
