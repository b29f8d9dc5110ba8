// Registers one fake class; the factory and component tables are reached as a host would.
#pragma once

#include <gtest/gtest.h>

#include "bridge/class_id.h"
#include "framework/plugin/registration.h"
#include "support/host/fake_processor.h"
#include "tables/component.h"
#include "tables/host_api.h"
#include "vst3/plugin_base.h"

// SetUp registers a fake plug-in, takes the factory through the exported entry point and derives
// the class ID from the same string the plug-in was given. createAs then makes instances through
// the factory's table with that ID. TearDown releases only the factory, so a test must release the
// objects it creates.
extern "C" void* GetPluginFactory() noexcept;

namespace corvan::tables {

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin_ = std::make_shared<corvan::testing::FakePlugin>("test.tables", "Tables");
    ASSERT_FALSE(plugin::RegisterClasses({plugin_}));
    factory_ = static_cast<vst3::IPluginFactory*>(GetPluginFactory());
    ASSERT_NE(factory_, nullptr);
    cid_ = bridge::generateDeterministicUID("test.tables");
  }
  void TearDown() override { factory_->vtbl->unknown.release(factory_); }

  const char* cid() const { return reinterpret_cast<const char*>(cid_.data()); }
  static const char* iid(const vst3::Uid& uid) { return reinterpret_cast<const char*>(uid.bytes); }

  // An instance's interface for `interfaceID`, or null with the factory's result in `result`.
  void* createAs(const vst3::Uid& interfaceID, vst3::tresult* result = nullptr) {
    // Starts non-null so that a test can tell whether the factory clears the pointer when it
    // fails: left untouched, it would come back as 1.
    void* object = reinterpret_cast<void*>(1);
    vst3::tresult answer =
        factory_->vtbl->createInstance(factory_, cid(), iid(interfaceID), &object);
    if (result) *result = answer;
    return object;
  }
  static vst3::FUnknownVtbl const* unknownOf(void* object) {
    return static_cast<vst3::FUnknown*>(object)->vtbl;
  }
  static uint32_t release(void* object) { return unknownOf(object)->release(object); }
  // The pointer is cast straight to Component, so it must be the address of the Component itself.
  static int32_t countOf(void* icomponent) {
    return static_cast<Component*>(icomponent)->refCount.load();
  }
  corvan::testing::ProcessorProbe& probe() { return *plugin_->lastProbe; }

  std::shared_ptr<corvan::testing::FakePlugin> plugin_;
  vst3::IPluginFactory* factory_ = nullptr;
  bridge::Digest cid_{};
};

}  // namespace corvan::tables
