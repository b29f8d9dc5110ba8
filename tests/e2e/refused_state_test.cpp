// A state the plug-in refuses changes nothing: neither the parameters nor the program bank,
// through each of the three calls that load a state.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>

#include "instance_fixture.h"
#include "vst3/edit_controller.h"

namespace corvan::e2e {
namespace {

// Offsets in the reverb's 198-byte state: four parameter records, then the custom block.
constexpr size_t kStateSize = 198;
constexpr size_t kCustomLengthOffset = 66;
constexpr size_t kFirstBankValueOffset = 78;

// The bundle is reached only through its entry points, so the state's little-endian fields
// are written here.
void PutUint64(uint8_t* out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

class RefusedStateTest : public InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    controller_ = static_cast<vst3::IEditController*>(query(vst3::kIEditControllerIid));
    ASSERT_NE(controller_, nullptr);
    ASSERT_EQ(component_->vtbl->base.initialize(component_, nullptr), vst3::kResultOk);
  }
  void TearDown() override {
    controller_->vtbl->base.unknown.release(controller_);
    InstanceTest::TearDown();
  }

  // A state unlike the instance's own: other parameter values and other bank slots.
  std::vector<uint8_t> foreignState() {
    std::vector<uint8_t> bytes = state();
    EXPECT_EQ(bytes.size(), kStateSize);
    for (size_t record = 0; record < 3; ++record) PutUint64(&bytes[14 + 12 * record + 4], 0);
    for (size_t offset = kFirstBankValueOffset; offset + 8 <= bytes.size(); offset += 8) {
      PutUint64(&bytes[offset], std::bit_cast<uint64_t>(0.125));
    }
    return bytes;
  }

  using Load = std::function<vst3::tresult(vst3::IBStream*)>;
  std::vector<std::pair<const char*, Load>> loads() {
    return {
        {"IComponent::setState",
         [this](vst3::IBStream* s) { return component_->vtbl->setState(component_, s); }},
        {"IEditController::setComponentState",
         [this](vst3::IBStream* s) {
           return controller_->vtbl->setComponentState(controller_, s);
         }},
        {"IEditController::setState",
         [this](vst3::IBStream* s) { return controller_->vtbl->setState(controller_, s); }},
    };
  }

  // The T60, Mix and Algorithm values that selecting `program` brings.
  std::vector<double> select(double program) {
    EXPECT_EQ(controller_->vtbl->setParamNormalized(controller_, 3, program), vst3::kResultOk);
    std::vector<double> values;
    for (vst3::ParamID id = 0; id < 3; ++id) {
      values.push_back(controller_->vtbl->getParamNormalized(controller_, id));
    }
    return values;
  }

  vst3::IEditController* controller_ = nullptr;
};

TEST_F(RefusedStateTest, RefusedStatesChangeNeitherParametersNorBank) {
  const std::vector<uint8_t> before = state();
  struct Stream {
    const char* name;
    std::function<void(fakes::FakeHostStream&)> prepare;
  };
  const Stream streams[] = {
      {"custom length one beyond the stream",
       [](fakes::FakeHostStream& s) { PutUint64(&s.data[kCustomLengthOffset], 125); }},
      // 250 of the 198 bytes asked for: the 48 missing bytes would otherwise read as zeros.
      {"host reports more bytes than it was asked for",
       [](fakes::FakeHostStream& s) {
         s.readChunk = 150;
         s.overReportedBytes = 100;
       }},
  };
  for (const Stream& stream : streams) {
    for (const auto& [entry, load] : loads()) {
      fakes::FakeHostStream host(foreignState());
      stream.prepare(host);
      EXPECT_EQ(load(host.Stream()), vst3::kResultFalse) << stream.name << ", " << entry;
      EXPECT_EQ(state(), before) << stream.name << ", " << entry;
    }
  }
  // Selecting a program recalls the instance's own slots, not the refused state's.
  EXPECT_NE(select(0.5), std::vector<double>(3, 0.125));
  EXPECT_EQ(state().size(), kStateSize);
}

TEST_F(RefusedStateTest, TheSameStateWholeIsTaken) {
  const std::vector<uint8_t> foreign = foreignState();
  for (const auto& [entry, load] : loads()) {
    fakes::FakeHostStream host(foreign);
    EXPECT_EQ(load(host.Stream()), vst3::kResultOk) << entry;
    EXPECT_EQ(state(), foreign) << entry;
  }
  EXPECT_EQ(select(0.5), std::vector<double>(3, 0.125));
}

}  // namespace
}  // namespace corvan::e2e
