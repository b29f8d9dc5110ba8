// The instance registry: id order, never reused ids, wrappers outliving unregistration.
#include "bridge/instance_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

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

// The process call's lease: the wrapper stays usable through a release on another thread, and
// goes once the lease has ended and the registry next publishes.
TEST_F(InstanceTest, LeaseKeepsTheWrapperUntilItEnds) {
  vst3::IComponent* object = create();
  const ComponentID id = idOf(object);
  const std::shared_ptr<corvan::testing::ProcessorProbe> leased = plugin_->lastProbe;
  {
    const componentLease lease(id);
    ASSERT_NE(lease.get(), nullptr);
    EXPECT_EQ(lease.get()->id, id);
    release(object);
    EXPECT_EQ(getComponent(id), nullptr);
    EXPECT_FALSE(leased->destroyed);
    EXPECT_FALSE(lease.get()->component->SetActive(true));
  }
  vst3::IComponent* next = create();
  EXPECT_TRUE(leased->destroyed);
  release(next);
  for (ComponentID unknown : {ComponentID{0}, id, ComponentID{1u << 30}}) {
    EXPECT_EQ(componentLease(unknown).get(), nullptr) << unknown;
  }
}

TEST(InstanceRegistryTest, UnknownIDsFindNothing) {
  EXPECT_EQ(getComponent(0), nullptr);
  EXPECT_EQ(getComponent(1u << 30), nullptr);
  EXPECT_EQ(unregisterComponent(0), nullptr);
  EXPECT_EQ(unregisterComponent(1u << 30), nullptr);
}

}  // namespace
}  // namespace corvan::bridge

namespace corvan::bridge {
namespace {

// Lookups from another thread while instances come and go see either nothing or the wrapper
// registered under that id, never a torn or freed table (run it under a sanitizer).
TEST(InstanceRegistryTest, LookupsRaceSafelyWithRegistration) {
  std::atomic<bool> stop{false};
  std::atomic<ComponentID> highest{0};
  std::atomic<long> mismatches{0};
  std::thread reader([&] {
    while (!stop.load()) {
      ComponentID top = highest.load();
      for (ComponentID id = (top > 64 ? top - 64 : 1); id <= top; ++id) {
        if (auto wrapper = getComponent(id); wrapper && wrapper->id != id) ++mismatches;
      }
    }
  });
  std::vector<ComponentID> live;
  for (int round = 0; round < 2000; ++round) {
    ComponentID id = registerComponent(std::make_shared<componentWrapper>());
    highest.store(id);
    live.push_back(id);
    if (live.size() > 8) {
      EXPECT_NE(unregisterComponent(live.front()), nullptr);
      live.erase(live.begin());
    }
  }
  stop.store(true);
  reader.join();
  for (ComponentID id : live) unregisterComponent(id);
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace corvan::bridge
