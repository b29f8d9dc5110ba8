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

// Drives one plug-in instance through the calls a host makes and checks the values, samples and
// tail length that come back. Each test builds `Reverb` from `factory_`, and audio goes through
// its `process` in spans of at most this many samples, the limit given to setupProcessing. The
// automation test feeds the same `noise` to three fresh instances: one gets `Point` lists as
// parameter changes, one is cut at those points, one has no points. Comparing by exact equality
// relies on the seeded noise and the fresh instances.
constexpr int32_t kBlock = 512;

// One reverb instance, initialized, set up at 48 kHz and processing.
class Reverb {
 public:
  // Keeps the order VST3 asks for: initialize, setupProcessing, setActive, setProcessing.
  // GoogleTest's fatal assertions cannot be used in a constructor, so a failed step is recorded
  // and the next one still runs.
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
  // Undoes the constructor in reverse. The two queried interfaces each hold a reference of their
  // own, so the component goes last, and its release returning 0 shows that no reference to the
  // instance is left.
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
    // The block is sized to the span, not to kBlock: a cut from 61 to 127 gives 66 samples.
    // Samples outside the span stay untouched.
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

using ReverbTest = BundleTest;

// Parameter 3 selects the program. Parameters 0 and 1 are edited while "Long" is selected and
// parameter 2 after leaving it, so the state has to hold both the current values and those kept by
// a program that is not current.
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
  // Saving left the position behind the last byte; loading has to start at the first.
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

// A linear congruential generator that relies on unsigned wrap-around. Shifting the signed value
// right by 8 leaves 24 bits, which a float holds exactly, and the scale puts samples in [-0.5,
// 0.5). Seed 1 first becomes 1015568748, shifted 3967065, which gives about 0.2365.
std::vector<float> noise(size_t count, uint32_t seed) {
  std::vector<float> signal(count);
  for (float& sample : signal) {
    seed = seed * 1664525u + 1013904223u;
    sample = static_cast<float>(static_cast<int32_t>(seed) >> 8) * 0x1p-24f;
  }
  return signal;
}

struct Point {
  vst3::ParamID id;
  int32_t offset;
  double value;
};

TEST_F(ReverbTest, AutomationPointsActExactlyAtTheirSamples) {
  // A block with points equals the same block cut at the points by the host, with the values set
  // between the calls; the block after it, without points, matches too. Noise throughout, so
  // every change is heard in the block it happens in.
  struct Case {
    const char* name;
    double algorithm;
    std::vector<Point> points;  // in the order the host sends them
  };
  const Case cases[] = {
      {"one Mix point, JCRev", 0.25, {{1, 100, 0.9}}},
      {"eight Mix points off the vector grid, NRev",
       0.0,
       {{1, 0, 0.31},
        {1, 61, 0.29},
        {1, 127, 0.31},
        {1, 130, 0.29},
        {1, 255, 0.31},
        {1, 257, 0.29},
        {1, 383, 0.31},
        {1, 509, 0.29}}},
      {"T60 and Mix at one offset, then Mix alone, PRCRev",
       0.5,
       {{1, 200, 0.6}, {0, 200, 0.1}, {1, 300, 0.2}}},
      {"Algorithm from NRev to the PRCRev blend and back",
       0.0,
       {{2, 128, 1.0}, {1, 129, 0.8}, {2, 384, 0.0}}},
      {"a program selected between Mix points", 0.75, {{1, 50, 0.1}, {3, 256, 0.5}, {1, 400, 0.9}}},
      {"points at 0, past the end and repeated Mix values",
       1.0,
       {{1, 0, 0.7}, {1, 100, 0.7}, {0, 100, 0.2}, {1, 600, 0.1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> inLeft = noise(2 * kBlock, 1), inRight = noise(2 * kBlock, 2);
    std::vector<float> automatedLeft = inLeft, automatedRight = inRight;
    std::vector<float> splitLeft = inLeft, splitRight = inRight;
    std::vector<float> plainLeft = inLeft, plainRight = inRight;
    {
      Reverb automated(factory_);
      automated.set(2, c.algorithm);
      testing::FakeParameterChanges changes;
      for (const Point& point : c.points) changes.add(point.id, {{point.offset, point.value}});
      automated.process(automatedLeft, automatedRight, 0, kBlock, changes.changes());
      // Without changes of its own, this block shows whether the values and the tail left by the
      // first one agree too.
      automated.process(automatedLeft, automatedRight, kBlock, 2 * kBlock);
    }
    {
      Reverb split(factory_);
      split.set(2, c.algorithm);
      std::vector<Point> sorted = c.points;
      // Stable, so points at one offset keep the host's order: at 200, Mix is set before T60.
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const Point& a, const Point& b) { return a.offset < b.offset; });
      size_t last = 0;
      for (const Point& point : sorted) {
        // An offset past the end is clamped to it. In the last case 600 becomes 512: samples 100
        // to 512 are processed first, then Mix is set to 0.1, which acts from the second block on.
        const auto at = static_cast<size_t>(std::min(point.offset, kBlock));
        // A point at 0, or a second one at the same offset, has no samples before it; its value is
        // still set.
        if (last < at) split.process(splitLeft, splitRight, last, at);
        last = std::max(last, at);
        split.set(point.id, point.value);
      }
      if (last < kBlock) split.process(splitLeft, splitRight, last, kBlock);
      split.process(splitLeft, splitRight, kBlock, 2 * kBlock);
    }
    {
      Reverb plain(factory_);
      plain.set(2, c.algorithm);
      plain.process(plainLeft, plainRight, 0, kBlock);
    }
    EXPECT_EQ(automatedLeft, splitLeft);
    EXPECT_EQ(automatedRight, splitRight);
    // Without this check, points that changed nothing in either instance would pass the two
    // comparisons above.
    EXPECT_FALSE(std::equal(plainLeft.begin(), plainLeft.begin() + kBlock, automatedLeft.begin()));
  }
}

TEST_F(ReverbTest, TailCoversTheDecayOfTheCurrentT60) {
  Reverb reverb(factory_);
  const uint32_t atDefault = reverb.processor->vtbl->getTailSamples(reverb.processor);
  EXPECT_GT(atDefault, 24000u);  // 500 ms at 48 kHz, plus the longest delay
  EXPECT_LT(atDefault, 24000u + 10000u);
  reverb.set(0, 1.0);  // 5000 ms
  const uint32_t atLongest = reverb.processor->vtbl->getTailSamples(reverb.processor);
  // The difference cancels the part of the tail that does not depend on T60, leaving 4500 ms at 48
  // kHz, or 216000 samples. No block runs in between, so the tail follows the parameter at once.
  EXPECT_EQ(atLongest - atDefault, 240000u - 24000u);
}

}  // namespace
}  // namespace corvan::e2e
