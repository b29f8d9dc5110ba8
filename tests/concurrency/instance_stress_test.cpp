// One reverb instance driven from several threads at once, as a host does: the audio thread
// processes with automation while the UI thread edits parameters and selects programs and a
// third thread saves and restores the state. Run under ThreadSanitizer this shows the shared
// words and snapshots are published without races; in every build it shows nothing crashes
// and every result stays valid.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "support/host/fake_events.h"
#include "support/host/process_data.h"
#include "tables/memory_stream.h"
#include "tovra/product/tovra_reverb_class.h"
#include "vst3/audio_processor.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"
#include "vst3/plugin_base.h"

// Drives the exported C interface rather than the C++ classes behind it. The fixture creates a
// component through the factory, queries it for its processor and controller interfaces, and sets
// it up and activates it before a test body runs. The test then starts four threads that share
// those pointers and a stop flag. Failures on the threads are tallied in atomics and checked after
// the joins, and teardown undoes the setup.
extern "C" void* GetPluginFactory() noexcept;

namespace corvan::concurrency {
namespace {

// Views the id's bytes in place as the character pointer the interface tables take; nothing is
// copied, so the id must outlive the call.
const char* iid(const vst3::Uid& uid) { return reinterpret_cast<const char*>(uid.bytes); }

// Serves both as the block size given to setupProcessing and as the length of each block, so
// blocks never exceed what was announced.
constexpr int32_t kBlock = 256;
constexpr auto kDuration = std::chrono::seconds(3);

class InstanceStressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tovra::product::product().Register());
    factory_ = static_cast<vst3::IPluginFactory*>(GetPluginFactory());
    ASSERT_NE(factory_, nullptr);
    vst3::PClassInfo info{};
    ASSERT_EQ(factory_->vtbl->getClassInfo(factory_, 0, &info), vst3::kResultOk);
    void* object = nullptr;
    ASSERT_EQ(
        factory_->vtbl->createInstance(factory_, info.cid, iid(vst3::kIComponentIid), &object),
        vst3::kResultOk);
    component_ = static_cast<vst3::IComponent*>(object);
    void* processor = nullptr;
    void* controller = nullptr;
    ASSERT_EQ(component_->vtbl->base.unknown.queryInterface(
                  component_, iid(vst3::kIAudioProcessorIid), &processor),
              vst3::kResultOk);
    ASSERT_EQ(component_->vtbl->base.unknown.queryInterface(
                  component_, iid(vst3::kIEditControllerIid), &controller),
              vst3::kResultOk);
    processor_ = static_cast<vst3::IAudioProcessor*>(processor);
    controller_ = static_cast<vst3::IEditController*>(controller);
    ASSERT_EQ(component_->vtbl->base.initialize(component_, nullptr), vst3::kResultOk);
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, kBlock, 48000};
    ASSERT_EQ(processor_->vtbl->setupProcessing(processor_, &setup), vst3::kResultOk);
    ASSERT_EQ(component_->vtbl->setActive(component_, 1), vst3::kResultOk);
  }

  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the component may never
    // have been created.
    if (component_ == nullptr) return;
    component_->vtbl->setActive(component_, 0);
    component_->vtbl->base.terminate(component_);
    controller_->vtbl->base.unknown.release(controller_);
    processor_->vtbl->unknown.release(processor_);
    // Released after the two queried interfaces, so this must drop the last reference; a nonzero
    // result means one was leaked during the run.
    EXPECT_EQ(component_->vtbl->base.unknown.release(component_), 0u);
    factory_->vtbl->unknown.release(factory_);
  }

  vst3::IPluginFactory* factory_ = nullptr;
  vst3::IComponent* component_ = nullptr;
  vst3::IAudioProcessor* processor_ = nullptr;
  vst3::IEditController* controller_ = nullptr;
};

TEST_F(InstanceStressTest, ProcessingWhileEditingSelectingProgramsAndRestoringState) {
  std::atomic<bool> stop{false};
  std::atomic<int> badSamples{0};
  std::atomic<int> failedProcessCalls{0};
  std::atomic<int> failedStateCalls{0};
  std::atomic<long> processed{0};

  std::thread audio([&] {
    // A failed assertion here leaves only this lambda; the other threads run on until stop, and
    // processed stays 0.
    ASSERT_EQ(processor_->vtbl->setProcessing(processor_, 1), vst3::kResultOk);
    int block = 0;
    while (!stop.load()) {
      testing::FakeParameterChanges automation;
      // Two of three blocks carry an empty change list. The second point moves with the block
      // number: block 102 ends at 0.3 + 0.001 * 2 = 0.302.
      if (block % 3 == 0) {
        automation.add(0, {{0, 0.1}, {100, 0.3 + 0.001 * (block % 100)}});
        automation.add(1, {{17, 0.5}});
      }
      testing::ProcessDataBuilder builder(2, kBlock);
      for (int32_t i = 0; i < kBlock; ++i) {
        // Impulses of different size, sign and position give the two channels distinct input in
        // every block.
        builder.input(0)[static_cast<size_t>(i)] = (i == 0) ? 1.0f : 0.0f;
        builder.input(1)[static_cast<size_t>(i)] = (i == 5) ? -0.5f : 0.0f;
      }
      builder.inputChanges(automation.changes());
      if (processor_->vtbl->process(processor_, &builder.data()) != vst3::kResultOk) {
        failedProcessCalls.fetch_add(1);
      }
      for (int32_t channel = 0; channel < 2; ++channel) {
        for (float sample : builder.output(channel)) {
          // Catches NaN and infinity only; the level of the output is not judged.
          if (!std::isfinite(sample)) badSamples.fetch_add(1);
        }
      }
      ++block;
      processed.fetch_add(1);
    }
    processor_->vtbl->setProcessing(processor_, 0);
  });

  std::thread editor([&] {
    int step = 0;
    while (!stop.load()) {
      // Runs from 0.0 to 1.0 inclusive, then wraps: step 100 gives 1.0, step 101 gives 0.0. As 101
      // and 3 share no factor, 303 steps pair every value with each of parameters 0 to 2.
      const double value = (step % 101) / 100.0;
      controller_->vtbl->setParamNormalized(controller_, static_cast<vst3::ParamID>(step % 3),
                                            value);
      // The result is dropped; the read is there to overlap with writes from the other threads.
      controller_->vtbl->getParamNormalized(controller_, 2);
      vst3::TChar text[128] = {};
      controller_->vtbl->getParamStringByValue(controller_, 0, value, text);
      ++step;
    }
  });

  // Writes parameter 3 alone, which the editor thread never sets because its step % 3 stops at 2.
  std::thread programs([&] {
    int step = 0;
    while (!stop.load()) {
      // The program selector: five programs at normalized steps of a quarter.
      controller_->vtbl->setParamNormalized(controller_, 3, (step % 5) / 4.0);
      ++step;
      std::this_thread::yield();
    }
  });

  std::thread state([&] {
    while (!stop.load()) {
      // A new stream each pass, used by this thread alone, so the instance is the only thing
      // contended for.
      tables::MemoryStream* stream = tables::memory_stream_new(1);
      auto* host = reinterpret_cast<vst3::IBStream*>(stream);
      if (component_->vtbl->getState(component_, host) != vst3::kResultOk) {
        failedStateCalls.fetch_add(1);
      }
      // Writing the state leaves the position behind the last byte; without the rewind setState
      // would start reading there.
      host->vtbl->seek(host, 0, vst3::kIBSeekSet, nullptr);
      if (component_->vtbl->setState(component_, host) != vst3::kResultOk) {
        failedStateCalls.fetch_add(1);
      }
      host->vtbl->unknown.release(host);
    }
  });

  std::this_thread::sleep_for(kDuration);
  // Must precede the joins, since each loop ends only when it sees the flag. The joins in turn
  // must finish before the locals captured by reference go away.
  stop.store(true);
  audio.join();
  editor.join();
  programs.join();
  state.join();

  // Without this, the zero counts below would also hold if no block had been processed.
  EXPECT_GT(processed.load(), 0);
  EXPECT_EQ(failedProcessCalls.load(), 0);
  EXPECT_EQ(failedStateCalls.load(), 0);
  EXPECT_EQ(badSamples.load(), 0);
  // The last writer of a parameter depends on thread timing, so only the normalized range can be
  // asserted, not a value.
  for (vst3::ParamID id = 0; id < 4; ++id) {
    const double value = controller_->vtbl->getParamNormalized(controller_, id);
    EXPECT_GE(value, 0.0) << id;
    EXPECT_LE(value, 1.0) << id;
  }
}

}  // namespace
}  // namespace corvan::concurrency
