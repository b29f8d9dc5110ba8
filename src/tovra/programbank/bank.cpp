// Program slots: selection, the sequence-locked snapshot for saving, and the "PB01" block.
#include "tovra/programbank/bank.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "framework/stream/error_codes.h"

namespace tovra::programbank {

using corvan::Error;

// Keeps one normalized value per program and control, as 64-bit patterns in a single array of
// atomics, so that programs can change without a lock while another thread saves. Select writes
// the live values into the slot that previousProgram names, then recalls the requested one. Select
// and Load raise a shared revision before and after they write slots, and Save repeats its copy
// until it sees the same even revision at both ends.
const Error errInvalidState = Error::New("invalid program bank state");

namespace {
constexpr uint8_t kMagic[4] = {'P', 'B', '0', '1'};
}  // namespace

// entries() reads controls and count, so both must stay declared before slots. Values lie program
// by program: with 3 controls, control 1 of program 2 is at 2 * 3 + 1 = 7. Without a default
// function every slot starts at 0.
Bank::Bank(std::vector<std::shared_ptr<corvan::param::Parameter>> bankControls,
           int32_t programCount, const DefaultValueFunc& defaultValue)
    : controls(std::move(bankControls)),
      count(programCount < 0 ? 0 : programCount),
      slots(std::make_unique<slotValues>(entries())) {
  slotValues* memory = slots.get();
  const auto controlCount = static_cast<int32_t>(controls.size());
  for (int32_t program = 0; program < count; ++program) {
    for (int32_t control = 0; control < controlCount; ++control) {
      const double value = defaultValue ? defaultValue(program, control) : 0.0;
      memory->values[static_cast<size_t>(program * controlCount + control)].store(
          std::bit_cast<uint64_t>(value));
    }
  }
}

std::unique_ptr<Bank> New(std::vector<std::shared_ptr<corvan::param::Parameter>> controls,
                          int32_t count, const Bank::DefaultValueFunc& defaultValue) {
  return std::make_unique<Bank>(std::move(controls), count, defaultValue);
}

// Records the request as active in every case, but the old active value counts only while no
// selector is bound. Otherwise the selector's plain value is truncated, 2.7 giving program 2, and
// a NaN or out-of-range value gives -1.
int32_t Bank::previousProgram(int32_t requested) {
  const int32_t previous = active.exchange(requested);
  corvan::param::Parameter* shown = selector.load();
  if (shown == nullptr) return previous;
  // The host shows the selector's program; that is the one being left.
  const double plain = std::trunc(shown->GetPlain());
  if (!(plain >= 0 && plain < static_cast<double>(count))) return -1;
  return static_cast<int32_t>(plain);
}

void Bank::Select(int32_t index) {
  if (index < 0 || index >= count) return;
  const int32_t previous = previousProgram(index);
  // Returning here keeps the user's current edits, which a recall would overwrite with the stored
  // values.
  if (index == previous) return;
  slotValues* memory = slots.get();
  const size_t controlCount = controls.size();
  // With -1 there is no slot to store into, yet the recall below still runs.
  if (previous >= 0 && previous < count) {
    memory->revision.fetch_add(1);  // odd: a slot is being written
    const size_t base = static_cast<size_t>(previous) * controlCount;
    for (size_t control = 0; control < controlCount; ++control) {
      memory->values[base + control].store(
          std::bit_cast<uint64_t>(controls[control]->GetNormalized()));
    }
    memory->revision.fetch_add(1);  // even again
  }
  const size_t base = static_cast<size_t>(index) * controlCount;
  for (size_t control = 0; control < controlCount; ++control) {
    controls[control]->SetNormalized(std::bit_cast<double>(memory->values[base + control].load()));
  }
}

double Bank::SlotValue(int32_t program, int32_t control) const {
  if (program < 0 || program >= count || control < 0 ||
      static_cast<size_t>(control) >= controls.size()) {
    return 0;
  }
  const slotValues* memory = slots.get();
  return std::bit_cast<double>(
      memory->values[static_cast<size_t>(program) * controls.size() + static_cast<size_t>(control)]
          .load());
}

Error Bank::Save(corvan::ByteWriter& sink) const {
  std::vector<uint8_t> block(BlockSize());
  std::memcpy(block.data(), kMagic, sizeof(kMagic));
  const slotValues* memory = slots.get();
  for (;;) {
    uint64_t revision = memory->revision.load();
    while (revision % 2 != 0) {
      std::this_thread::yield();
      revision = memory->revision.load();
    }
    for (size_t i = 0; i < entries(); ++i) {
      corvan::PutUint64(block.data() + 4 + 8 * i, memory->values[i].load());
    }
    // A changed revision means a writer was at work during the copy, so the whole block is read
    // again.
    if (memory->revision.load() == revision) break;
  }
  auto [written, err] = sink.Write(block);
  if (err) return err;
  if (written != block.size()) return corvan::ErrShortWrite;
  return {};
}

Error Bank::Load(corvan::ByteReader& source) {
  const size_t expected = BlockSize();
  // One byte more than needed is requested so that an overlong block shows up as a wrong size: 5
  // programs of 3 controls take 124 bytes, and 125 are asked for.
  auto [bytes, err] = corvan::ReadUpTo(source, expected + 1);
  if (err) return err;
  if (bytes.empty()) return {};
  if (bytes.size() != expected || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
    return errInvalidState;
  }
  // Every value is checked before the first is stored, so a refused block leaves the slots
  // unchanged.
  for (size_t i = 0; i < entries(); ++i) {
    const double value = std::bit_cast<double>(corvan::LoadUint64(bytes.data() + 4 + 8 * i));
    if (!(value >= 0 && value <= 1)) return errInvalidState;  // NaN fails too
  }
  // Written in place under the revision, like a Select: the slot memory is never replaced, so
  // no reader can be left holding memory that a later Load frees.
  slotValues* memory = slots.get();
  memory->revision.fetch_add(1);
  for (size_t i = 0; i < entries(); ++i) {
    memory->values[i].store(corvan::LoadUint64(bytes.data() + 4 + 8 * i));
  }
  memory->revision.fetch_add(1);
  return {};
}

}  // namespace tovra::programbank
