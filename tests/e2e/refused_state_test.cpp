// A state the plug-in refuses changes nothing: neither the parameters nor the program bank,
// through each of the three calls that load a state.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <limits>

#include "instance_fixture.h"
#include "vst3/edit_controller.h"

namespace corvan::e2e {
namespace {

// Offsets in the reverb's 198-byte state: four parameter records, then the custom block.
constexpr size_t kStateSize = 198;
constexpr size_t kCustomLengthOffset = 66;
constexpr size_t kFirstBankValueOffset = 78;
// Where the bank block ("PB01" and the slots) starts in each format version.
constexpr size_t kBankOffsetVersion2 = 74;
constexpr size_t kBankOffsetVersion1 = 66;

// The bundle is reached only through its entry points, so the state's little-endian fields
// are written here.
void PutUint64(uint8_t* out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The same state in the first format version: version 1 and no length field, the bank running
// to the end of the stream.
std::vector<uint8_t> versionOne(std::vector<uint8_t> state) {
  state[6] = 1;
  state.erase(state.begin() + kCustomLengthOffset, state.begin() + kCustomLengthOffset + 8);
  return state;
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

// How a host hands over its stream: seekable or not, and the most bytes one read returns.
struct StreamShape {
  const char* name;
  bool seekable;
  int32_t readChunk;
};
constexpr StreamShape kShapes[] = {
    {"seekable, one read", true, std::numeric_limits<int32_t>::max()},
    {"seekable, 1-byte reads", true, 1},
    {"unseekable, one read", false, std::numeric_limits<int32_t>::max()},
    {"unseekable, 1-byte reads", false, 1},
    {"unseekable, 7-byte reads", false, 7},
    {"unseekable, 4095-byte reads", false, 4095},
};

TEST_F(RefusedStateTest, AStateInShortReadsIsTakenWhole) {
  const std::vector<uint8_t> foreign = foreignState();
  const std::pair<const char*, std::vector<uint8_t>> versions[] = {
      {"version 2", foreign}, {"version 1", versionOne(foreign)}};
  for (const auto& [version, bytes] : versions) {
    for (const StreamShape& shape : kShapes) {
      for (const auto& [entry, load] : loads()) {
        // Start from other values each time, so that taking the state shows.
        select(0.75);
        fakes::FakeHostStream host(bytes);
        host.seekable = shape.seekable;
        host.readChunk = shape.readChunk;
        EXPECT_EQ(load(host.Stream()), vst3::kResultOk)
            << version << ", " << shape.name << ", " << entry;
        EXPECT_EQ(state(), foreign) << version << ", " << shape.name << ", " << entry;
      }
    }
  }
}

TEST_F(RefusedStateTest, AReadFailureAnywhereRefusesTheWholeState) {
  const std::vector<uint8_t> before = state();
  const std::vector<uint8_t> foreign = foreignState();
  struct Failure {
    const char* version;
    std::vector<uint8_t> bytes;
    size_t offset;
  };
  const Failure failures[] = {
      {"version 2, first byte", foreign, 0},
      {"version 2, inside a parameter record", foreign, 20},
      {"version 2, custom marker", foreign, 62},
      {"version 2, bank's first byte", foreign, kBankOffsetVersion2},
      {"version 2, a bank value", foreign, kFirstBankValueOffset + 9},
      {"version 2, last byte", foreign, kStateSize - 1},
      {"version 1, custom marker", versionOne(foreign), 62},
      {"version 1, bank's first byte", versionOne(foreign), kBankOffsetVersion1},
      {"version 1, a bank value", versionOne(foreign), kBankOffsetVersion1 + 20},
      {"version 1, last byte", versionOne(foreign), kStateSize - 9},
  };
  for (const Failure& failure : failures) {
    for (const StreamShape& shape : kShapes) {
      for (const auto& [entry, load] : loads()) {
        fakes::FakeHostStream host(failure.bytes);
        host.seekable = shape.seekable;
        host.readChunk = shape.readChunk;
        host.failReadAt = static_cast<int64_t>(failure.offset);
        EXPECT_EQ(load(host.Stream()), vst3::kResultFalse)
            << failure.version << ", " << shape.name << ", " << entry;
        EXPECT_EQ(state(), before) << failure.version << ", " << shape.name << ", " << entry;
      }
    }
  }
  EXPECT_NE(select(0.5), std::vector<double>(3, 0.125));
}

}  // namespace
}  // namespace corvan::e2e
