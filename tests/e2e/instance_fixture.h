// One reverb instance made through the bundle's factory, not yet initialized, with its
// IComponent and IAudioProcessor interfaces, for tests that drive single host calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bundle_fixture.h"
#include "support/streams/fake_host_stream.h"
#include "vst3/audio_processor.h"
#include "vst3/component.h"

namespace corvan::e2e {

class InstanceTest : public BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    vst3::PClassInfo classInfo{};
    ASSERT_EQ(factory_->vtbl->getClassInfo(factory_, 0, &classInfo), vst3::kResultOk);
    void* object = nullptr;
    ASSERT_EQ(
        factory_->vtbl->createInstance(factory_, classInfo.cid, iid(vst3::kIComponentIid), &object),
        vst3::kResultOk);
    component_ = static_cast<vst3::IComponent*>(object);
    processor_ = static_cast<vst3::IAudioProcessor*>(query(vst3::kIAudioProcessorIid));
    ASSERT_NE(processor_, nullptr);
  }
  // The last release terminates the instance.
  void TearDown() override {
    processor_->vtbl->unknown.release(processor_);
    EXPECT_EQ(component_->vtbl->base.unknown.release(component_), 0u);
    BundleTest::TearDown();
  }

  void* query(const vst3::Uid& interfaceID) {
    void* answer = nullptr;
    component_->vtbl->base.unknown.queryInterface(component_, iid(interfaceID), &answer);
    return answer;
  }

  // The component state as getState writes it now.
  std::vector<uint8_t> state() {
    fakes::FakeHostStream saved;
    EXPECT_EQ(component_->vtbl->getState(component_, saved.Stream()), vst3::kResultOk);
    return saved.data;
  }

  vst3::IComponent* component_ = nullptr;
  vst3::IAudioProcessor* processor_ = nullptr;
};

}  // namespace corvan::e2e
