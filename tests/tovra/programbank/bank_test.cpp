// The program bank: selection, saved blocks, invalid blocks and consistent snapshots.
#include "tovra/programbank/bank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <limits>
#include <random>
#include <thread>

#include "framework/param/builder.h"
#include "framework/param/registry.h"
#include "framework/stream/error_codes.h"

namespace tovra::programbank {
namespace {

using corvan::BufferReader;
using corvan::BufferWriter;
using corvan::param::Parameter;

// The reverb's three controls and factory values (T60 ms, Mix %, Algorithm index).
constexpr double kFactory[5][3] = {
    {500, 30, 0}, {400, 25, 1}, {450, 28, 2}, {200, 33, 0}, {600, 60, 2}};

class BankTest : public ::testing::Test {
 protected:
  BankTest() {
    t60 = corvan::param::New(0, "T60").Range(10, 5000).Default(500).Unit("ms").Build();
    mix = corvan::param::New(1, "Mix").Range(0, 100).Default(30).Unit("%").Build();
    algorithm =
        corvan::param::Choice(
            2, "Algorithm", {{0, "A", {}}, {1, "B", {}}, {2, "C", {}}, {3, "D", {}}, {4, "E", {}}})
            .Build();
    program = corvan::param::New(3, "Program").Range(0, 4).Steps(4).Build();
    controls = {t60, mix, algorithm};
    bank = New(controls, 5, [this](int32_t p, int32_t c) {
      return controls[static_cast<size_t>(c)]->Normalize(kFactory[p][c]);
    });
  }
  std::vector<uint8_t> save() const {
    BufferWriter sink;
    EXPECT_FALSE(bank->Save(sink));
    return sink.Bytes();
  }
  corvan::Error load(const std::vector<uint8_t>& bytes) {
    BufferReader source(bytes);
    return bank->Load(source);
  }
  std::vector<double> current() const {
    return {t60->GetNormalized(), mix->GetNormalized(), algorithm->GetNormalized()};
  }
  std::vector<double> slot(int32_t p) const {
    return {bank->SlotValue(p, 0), bank->SlotValue(p, 1), bank->SlotValue(p, 2)};
  }

  std::shared_ptr<Parameter> t60, mix, algorithm, program;
  std::vector<std::shared_ptr<Parameter>> controls;
  std::unique_ptr<Bank> bank;
};

TEST_F(BankTest, StartsWithTheFactoryValues) {
  EXPECT_EQ(slot(4), (std::vector<double>{(600.0 - 10) / 4990, 0.6, 0.5}));
  EXPECT_EQ(slot(0), (std::vector<double>{490.0 / 4990, 0.3, 0}));
  EXPECT_EQ(bank->Active(), 0);
  EXPECT_EQ(bank->Count(), 5);
  EXPECT_EQ(bank->SlotValue(5, 0), 0);
  EXPECT_EQ(bank->SlotValue(0, 3), 0);
}

TEST_F(BankTest, SelectStoresTheProgramLeftAndRecallsTheOneEntered) {
  t60->SetPlain(1000);
  mix->SetPlain(50);
  algorithm->SetPlain(3);
  const std::vector<double> edited = current();
  bank->Select(1);
  EXPECT_EQ(slot(0), edited);
  EXPECT_EQ(current(), slot(1));
  EXPECT_EQ(t60->GetPlain(), 400);
  EXPECT_EQ(algorithm->GetPlain(), 1);
  EXPECT_EQ(bank->Active(), 1);
  bank->Select(0);
  EXPECT_EQ(current(), edited);
}

TEST_F(BankTest, SelectingTheShownProgramOrAnInvalidIndexChangesNothing) {
  t60->SetPlain(1234);
  const std::vector<uint8_t> before = save();
  const std::vector<double> values = current();
  for (int32_t index : {0, 5, -1}) {
    bank->Select(index);
    EXPECT_EQ(current(), values) << index;
    EXPECT_EQ(save(), before) << index;
    EXPECT_EQ(bank->Active(), 0) << index;
  }
}

TEST_F(BankTest, BoundSelectorNamesTheProgramBeingLeft) {
  bank->BindSelector(program.get());
  bank->Select(2);  // the selector still shows 0: slot 0 takes the current values
  program->SetPlain(2);
  mix->SetPlain(99);
  // The host switched its display to program 4 without the bank's knowledge; leaving it
  // stores into slot 4, not into the last selected slot 2.
  program->SetPlain(4);
  bank->Select(1);
  EXPECT_EQ(bank->SlotValue(4, 1), 0.99);
  EXPECT_EQ(bank->SlotValue(2, 1), 0.28);
  // Selecting what the selector shows changes nothing.
  program->SetPlain(1);
  mix->SetPlain(10);
  bank->Select(1);
  EXPECT_EQ(mix->GetPlain(), 10);
}

TEST_F(BankTest, SavedBlockLayoutAndRoundTrip) {
  const std::vector<uint8_t> block = save();
  ASSERT_EQ(block.size(), 124u);
  EXPECT_EQ(std::string(block.begin(), block.begin() + 4), "PB01");
  // Program 4, control 1 (Mix 0.6) sits at index 13.
  EXPECT_EQ(std::bit_cast<double>(corvan::LoadUint64(block.data() + 4 + 8 * 13)), 0.6);

  t60->SetPlain(3000);
  bank->Select(3);  // changes slot 0
  const std::vector<uint8_t> edited = save();
  ASSERT_NE(edited, block);
  ASSERT_FALSE(load(block));
  EXPECT_EQ(save(), block);
  ASSERT_FALSE(load(edited));
  EXPECT_EQ(save(), edited);
  // Loading touches neither the parameters nor the active program.
  EXPECT_EQ(bank->Active(), 3);
  EXPECT_EQ(current(), slot(3));
}

TEST_F(BankTest, InvalidBlocksChangeNothing) {
  const std::vector<uint8_t> valid = save();
  auto withValue = [&](double value) {
    std::vector<uint8_t> bytes = valid;
    corvan::PutUint64(bytes.data() + 4 + 8 * 7, std::bit_cast<uint64_t>(value));
    return bytes;
  };
  std::vector<uint8_t> badMagic = valid;
  badMagic[3] = '2';
  std::vector<uint8_t> longer = valid;
  longer.push_back(0);
  const std::vector<std::vector<uint8_t>> cases = {
      std::vector<uint8_t>(valid.begin(), valid.end() - 1),
      longer,
      badMagic,
      withValue(1.5),
      withValue(-0.01),
      withValue(std::numeric_limits<double>::quiet_NaN()),
      {'P', 'B', '0', '1'},
  };
  t60->SetPlain(777);
  bank->Select(1);
  const std::vector<uint8_t> before = save();
  for (const auto& bytes : cases) {
    corvan::Error err = load(bytes);
    EXPECT_TRUE(err.SameAs(errInvalidState)) << bytes.size();
    EXPECT_EQ(err.Text(), "invalid program bank state");
    EXPECT_EQ(save(), before);
  }
  // No bytes at all keeps the bank as it was, without an error.
  EXPECT_FALSE(load({}));
  EXPECT_EQ(save(), before);
  // Boundary values are valid.
  EXPECT_FALSE(load(withValue(1.0)));
  EXPECT_FALSE(load(withValue(0.0)));
}

// Random and mutated blocks are either taken whole or leave the bank exactly as it was.
TEST_F(BankTest, RandomBlocksAreTakenWholeOrNotAtAll) {
  const std::vector<uint8_t> valid = save();
  std::mt19937 random(4303);
  int taken = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = valid;
    if (round % 3 == 0) {
      bytes.resize(random() % 200);
      for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    } else {
      // Flip one bit of one value: often still within [0, 1], often not.
      bytes[4 + random() % 120] ^= static_cast<uint8_t>(1u << (random() % 8));
    }
    const std::vector<uint8_t> before = save();
    corvan::Error err = load(bytes);
    if (err) {
      ASSERT_TRUE(err.SameAs(errInvalidState));
      ASSERT_EQ(save(), before);
    } else {
      ++taken;
      ASSERT_EQ(save(), bytes.empty() ? before : bytes);
    }
    ASSERT_FALSE(load(valid));
  }
  EXPECT_GT(taken, 100);
}

// A sink that takes fewer bytes than offered, or fails.
class StingySink final : public corvan::ByteWriter {
 public:
  explicit StingySink(corvan::Error error) : failure(std::move(error)) {}
  corvan::Result<size_t> Write(std::span<const uint8_t> bytes) override {
    ++calls;
    return {bytes.size() / 2, failure};
  }
  corvan::Error failure;
  int calls = 0;
};

TEST_F(BankTest, SaveWritesOnceAndReportsShortWritesAndErrors) {
  StingySink quiet{corvan::Error{}};
  EXPECT_TRUE(bank->Save(quiet).SameAs(corvan::ErrShortWrite));
  EXPECT_EQ(quiet.calls, 1);
  const corvan::Error full = corvan::Error::New("full");
  StingySink failing{full};
  EXPECT_TRUE(bank->Save(failing).SameAs(full));
}

// One thread keeps selecting programs while another saves. The controls always hold three
// equal values before a Select, so every slot always holds three equal values; a torn
// snapshot would show a slot whose values differ.
TEST(BankConcurrencyTest, EverySavedBlockIsAConsistentSnapshot) {
  std::vector<std::shared_ptr<Parameter>> controls;
  for (uint32_t id = 0; id < 3; ++id) {
    controls.push_back(corvan::param::New(id, "C" + std::to_string(id)).Build());
  }
  Bank bank(controls, 5, [](int32_t program, int32_t) { return program / 8.0; });
  std::atomic<bool> done{false};
  std::thread selector([&] {
    for (int round = 1; round <= 20000; ++round) {
      const double value = (round % 1000) / 1000.0;
      for (const auto& control : controls) control->SetNormalized(value);
      bank.Select(round % 5);
    }
    done.store(true);
  });
  int saves = 0;
  while (!done.load() || saves < 100) {
    BufferWriter sink;
    ASSERT_FALSE(bank.Save(sink));
    const std::vector<uint8_t>& block = sink.Bytes();
    ASSERT_EQ(block.size(), 4u + 15 * 8);
    for (int program = 0; program < 5; ++program) {
      const uint8_t* first = block.data() + 4 + 24 * program;
      ASSERT_EQ(corvan::LoadUint64(first), corvan::LoadUint64(first + 8)) << "program " << program;
      ASSERT_EQ(corvan::LoadUint64(first), corvan::LoadUint64(first + 16)) << "program " << program;
    }
    ++saves;
  }
  selector.join();
}

}  // namespace
}  // namespace tovra::programbank
