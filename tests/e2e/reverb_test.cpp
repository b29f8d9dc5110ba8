// The reverb as a host drives it through the bundle: its saved state, sample-accurate
// automation, and the tail it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bundle_fixture.h"
#include "support/host/fake_events.h"
#include "support/host/process_data.h"
#include "support/streams/fake_host_stream.h"
#include "vst3/audio_processor.h"
#include "vst3/component.h"
#include "vst3/edit_controller.h"

namespace corvan::e2e {
namespace {

constexpr int32_t kBlock = 512;

// One reverb instance, initialized, set up at 48 kHz and processing.
class Reverb {
 public:
  explicit Reverb(vst3::IPluginFactory* factory) {
    vst3::PClassInfo info{};
    EXPECT_EQ(factory->vtbl->getClassInfo(factory, 0, &info), vst3::kResultOk);
    void* object = nullptr;
    EXPECT_EQ(factory->vtbl->createInstance(factory, info.cid, iid(vst3::kIComponentIid), &object),
              vst3::kResultOk);
    component = static_cast<vst3::IComponent*>(object);
    void* audio = nullptr;
    void* edit = nullptr;
    component->vtbl->base.unknown.queryInterface(component, iid(vst3::kIAudioProcessorIid), &audio);
    component->vtbl->base.unknown.queryInterface(component, iid(vst3::kIEditControllerIid), &edit);
    processor = static_cast<vst3::IAudioProcessor*>(audio);
    controller = static_cast<vst3::IEditController*>(edit);
    EXPECT_EQ(component->vtbl->base.initialize(component, nullptr), vst3::kResultOk);
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, kBlock, 48000};
    EXPECT_EQ(processor->vtbl->setupProcessing(processor, &setup), vst3::kResultOk);
    EXPECT_EQ(component->vtbl->setActive(component, 1), vst3::kResultOk);
    EXPECT_EQ(processor->vtbl->setProcessing(processor, 1), vst3::kResultOk);
  }
  ~Reverb() {
    processor->vtbl->setProcessing(processor, 0);
    component->vtbl->setActive(component, 0);
    component->vtbl->base.terminate(component);
    controller->vtbl->base.unknown.release(controller);
    processor->vtbl->unknown.release(processor);
    EXPECT_EQ(component->vtbl->base.unknown.release(component), 0u);
  }
  Reverb(const Reverb&) = delete;
  Reverb& operator=(const Reverb&) = delete;

  double get(vst3::ParamID id) { return controller->vtbl->getParamNormalized(controller, id); }
  void set(vst3::ParamID id, double value) {
    EXPECT_EQ(controller->vtbl->setParamNormalized(controller, id, value), vst3::kResultOk);
  }
  // Processes `left`/`right` in place from `from` to `to`, with the given automation.
  void process(std::vector<float>& left, std::vector<float>& right, size_t from, size_t to,
               vst3::IParameterChanges* changes = nullptr) {
    const auto samples = static_cast<int32_t>(to - from);
    testing::ProcessDataBuilder block(2, samples);
    std::copy(left.begin() + static_cast<std::ptrdiff_t>(from),
              left.begin() + static_cast<std::ptrdiff_t>(to), block.input(0).begin());
    std::copy(right.begin() + static_cast<std::ptrdiff_t>(from),
              right.begin() + static_cast<std::ptrdiff_t>(to), block.input(1).begin());
    if (changes != nullptr) block.inputChanges(changes);
    ASSERT_EQ(processor->vtbl->process(processor, &block.data()), vst3::kResultOk);
    std::copy(block.output(0).begin(), block.output(0).end(),
              left.begin() + static_cast<std::ptrdiff_t>(from));
    std::copy(block.output(1).begin(), block.output(1).end(),
              right.begin() + static_cast<std::ptrdiff_t>(from));
  }

  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* processor = nullptr;
  vst3::IEditController* controller = nullptr;

 private:
  static const char* iid(const vst3::Uid& uid) { return reinterpret_cast<const char*>(uid.bytes); }
};

std::vector<float> burst(uint32_t seed) {
  std::vector<float> signal(kBlock);
  for (size_t i = 0; i < signal.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    signal[i] =
        i < 64 ? static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / 8.4e6f : 0.0f;
  }
  return signal;
}

using ReverbTest = BundleTest;

TEST_F(ReverbTest, StateOf198BytesCarriesEveryValueAndTheProgramBank) {
  fakes::FakeHostStream saved;
  {
    Reverb original(factory_);
    original.set(3, 1.0);   // program "Long": its slot values become the parameters
    original.set(0, 0.25);  // then edited: the edit is what "Long" remembers when left
    original.set(1, 0.75);
    original.set(3, 0.0);  // back to the first program; "Long" keeps the edited values
    original.set(2, 0.5);
    ASSERT_EQ(original.component->vtbl->getState(original.component, saved.Stream()),
              vst3::kResultOk);
    EXPECT_EQ(saved.data.size(), 198u);
  }
  Reverb restored(factory_);
  saved.position = 0;
  ASSERT_EQ(restored.component->vtbl->setState(restored.component, saved.Stream()),
            vst3::kResultOk);
  EXPECT_DOUBLE_EQ(restored.get(2), 0.5);
  EXPECT_DOUBLE_EQ(restored.get(3), 0.0);
  // The bank came along: selecting "Long" again recalls the edited values, not the factory's.
  restored.set(3, 1.0);
  EXPECT_DOUBLE_EQ(restored.get(0), 0.25);
  EXPECT_DOUBLE_EQ(restored.get(1), 0.75);
}

TEST_F(ReverbTest, AnAutomationPointActsExactlyAtItsSample) {
  // One block with a Mix point at sample 100 equals the same block cut at 100 by the host,
  // with the value set between the two calls. JCRev answers within the block (its shortest
  // output delay is 179 samples), so the point audibly changes the block's end.
  std::vector<float> automatedLeft = burst(1), automatedRight = burst(2);
  std::vector<float> splitLeft = automatedLeft, splitRight = automatedRight;
  std::vector<float> plainLeft = automatedLeft, plainRight = automatedRight;
  {
    Reverb automated(factory_);
    automated.set(2, 0.25);
    testing::FakeParameterChanges changes;
    changes.add(1, {{100, 0.9}});
    automated.process(automatedLeft, automatedRight, 0, kBlock, changes.changes());
  }
  {
    Reverb split(factory_);
    split.set(2, 0.25);
    split.process(splitLeft, splitRight, 0, 100);
    split.set(1, 0.9);
    split.process(splitLeft, splitRight, 100, kBlock);
  }
  {
    Reverb plain(factory_);
    plain.set(2, 0.25);
    plain.process(plainLeft, plainRight, 0, kBlock);
  }
  EXPECT_EQ(automatedLeft, splitLeft);
  EXPECT_EQ(automatedRight, splitRight);
  EXPECT_TRUE(std::equal(plainLeft.begin(), plainLeft.begin() + 100, automatedLeft.begin()));
  EXPECT_NE(plainLeft, automatedLeft);
}

TEST_F(ReverbTest, TailCoversTheDecayOfTheCurrentT60) {
  Reverb reverb(factory_);
  const uint32_t atDefault = reverb.processor->vtbl->getTailSamples(reverb.processor);
  EXPECT_GT(atDefault, 24000u);  // 500 ms at 48 kHz, plus the longest delay
  EXPECT_LT(atDefault, 24000u + 10000u);
  reverb.set(0, 1.0);  // 5000 ms
  const uint32_t atLongest = reverb.processor->vtbl->getTailSamples(reverb.processor);
  EXPECT_EQ(atLongest - atDefault, 240000u - 24000u);
}

}  // namespace
}  // namespace corvan::e2e
