#include "bridge/instance_registry.h"

#include <gtest/gtest.h>

#include "instance_fixture.h"

namespace corvan::bridge {
namespace {

TEST_F(InstanceTest, IDsGrowByOneAndAreNeverReused) {
  vst3::IComponent* first = create();
  vst3::IComponent* second = create();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ComponentID firstID = idOf(first);
  EXPECT_GE(firstID, 1u);
  EXPECT_EQ(idOf(second), firstID + 1);

  EXPECT_EQ(release(first), 0u);
  EXPECT_EQ(getComponent(firstID), nullptr);
  EXPECT_EQ(BridgeComponentSetActive(firstID, 1), vst3::kResultFalse);

  vst3::IComponent* third = create();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(idOf(third), firstID + 2);
  EXPECT_NE(getComponent(idOf(second)), nullptr);
  release(second);
  release(third);
}

TEST_F(InstanceTest, WrapperOutlivesUnregistrationWhileHeld) {
  vst3::IComponent* object = create();
  ComponentID id = idOf(object);
  std::shared_ptr<componentWrapper> held = getComponent(id);
  ASSERT_NE(held, nullptr);
  release(object);
  EXPECT_EQ(getComponent(id), nullptr);
  EXPECT_FALSE(probe().destroyed);
  EXPECT_FALSE(held->component->SetActive(true));
  held.reset();
}

TEST(InstanceRegistryTest, UnknownIDsFindNothing) {
  EXPECT_EQ(getComponent(0), nullptr);
  EXPECT_EQ(getComponent(1u << 30), nullptr);
  EXPECT_EQ(unregisterComponent(0), nullptr);
  EXPECT_EQ(unregisterComponent(1u << 30), nullptr);
}

}  // namespace
}  // namespace corvan::bridge
