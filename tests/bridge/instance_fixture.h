// Registers one fake class and creates instances of it through the factory handler.
#pragma once

#include <gtest/gtest.h>

#include "bridge/class_id.h"
#include "bridge/handlers.h"
#include "framework/plugin/registration.h"
#include "support/host/fake_processor.h"
#include "tables/component.h"

namespace corvan::bridge {

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin_ = std::make_shared<corvan::testing::FakePlugin>("test.instance", "Instance");
    ASSERT_FALSE(plugin::RegisterClasses({plugin_}));
  }

  // A new instance's IComponent interface (one reference) and its id.
  vst3::IComponent* create() {
    Digest cid = generateDeterministicUID("test.instance");
    return static_cast<vst3::IComponent*>(
        BridgeCreateInstance(reinterpret_cast<const char*>(cid.data())));
  }
  static ComponentID idOf(vst3::IComponent* object) {
    return reinterpret_cast<tables::Component*>(object)->componentID;
  }
  static uint32_t release(vst3::IComponent* object) {
    return object->vtbl->base.unknown.release(object);
  }
  corvan::testing::ProcessorProbe& probe() { return *plugin_->lastProbe; }

  std::shared_ptr<corvan::testing::FakePlugin> plugin_;
};

}  // namespace corvan::bridge
