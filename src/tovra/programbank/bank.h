// The program bank: each factory program keeps its own memory of the reverb's parameter
// values. Selecting a program stores the current values into the program being left and
// recalls the ones of the program being entered. The slots travel in the component state as
// the processor's custom block ("PB01" followed by the values, little-endian).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "errors/error.h"
#include "framework/param/parameter.h"
#include "framework/stream/byte_stream.h"

namespace tovra::programbank {

extern const corvan::Error errInvalidState;  // "invalid program bank state"

// Threads: Select runs on whichever thread applies a program (the audio thread during
// processing, the controller thread otherwise) and takes no lock; Save and Load run on the
// host's state thread.
class Bank {
 public:
  // The default of control `control` in program `program`, normalized.
  using DefaultValueFunc = std::function<double(int32_t program, int32_t control)>;

  Bank(std::vector<std::shared_ptr<corvan::param::Parameter>> controls, int32_t count,
       const DefaultValueFunc& defaultValue);
  Bank(const Bank&) = delete;
  Bank& operator=(const Bank&) = delete;

  // The program-selection parameter, whose value names the program the host shows. It must
  // live as long as the bank (both belong to one processor).
  void BindSelector(corvan::param::Parameter* programSelector) { selector.store(programSelector); }

  // Stores the controls into the program being left (the selector's program when one is
  // bound) and recalls program `index` into them. An index outside [0, count) is ignored;
  // selecting the program already shown changes nothing. Allocates nothing.
  void Select(int32_t index);

  // The "PB01" block of a consistent snapshot of the slots, written in one call.
  corvan::Error Save(corvan::ByteWriter& sink) const;
  // Replaces the slots from a "PB01" block; an empty source leaves them as they are. The
  // parameters, the selector and the active program are not touched.
  corvan::Error Load(corvan::ByteReader& source);

  int32_t Count() const { return count; }
  int32_t Active() const { return active.load(); }
  // One slot value, 0 outside the bank.
  double SlotValue(int32_t program, int32_t control) const;
  // Bytes of the saved block: 4 + 8 per slot value.
  size_t BlockSize() const { return 4 + 8 * entries(); }

 private:
  // One published slot memory. `revision` is odd while Select writes a slot, which makes Save
  // a sequence-lock reader that retries instead of blocking the writer.
  struct slotValues {
    explicit slotValues(size_t size) : values(new std::atomic<uint64_t>[size]) {}
    std::atomic<uint64_t> revision{0};
    std::unique_ptr<std::atomic<uint64_t>[]> values;  // program-major: p * controls + c
  };

  size_t entries() const { return static_cast<size_t>(count) * controls.size(); }
  int32_t previousProgram(int32_t requested);

  std::vector<std::shared_ptr<corvan::param::Parameter>> controls;
  int32_t count;
  std::atomic<corvan::param::Parameter*> selector{nullptr};
  std::atomic<int32_t> active{0};
  // Allocated once and written in place by Select and Load, each inside an odd revision. When
  // a Load on the state thread overlaps a Select on the audio thread the revision can read
  // even while one of them writes; a Save then gets a mix of both writers' slots, every
  // value of which is still a valid normalized value.
  const std::unique_ptr<slotValues> slots;
};

std::unique_ptr<Bank> New(std::vector<std::shared_ptr<corvan::param::Parameter>> controls,
                          int32_t count, const Bank::DefaultValueFunc& defaultValue);

}  // namespace tovra::programbank
