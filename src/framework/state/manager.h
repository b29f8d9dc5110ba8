// The component state format: every registered parameter's normalized value followed by an
// optional block the processor saves and loads itself. Little-endian, versioned and tolerant:
// unknown parameter IDs are skipped, and values are applied only after the whole stream was
// read without error.
//
//   offset 0       6 bytes   "CORVAN"
//   offset 6       4 bytes   format version (2)
//   offset 10      4 bytes   parameter count n (signed)
//   offset 14      12 * n    n records: ID (u32), normalized value (f64)
//   offset 14+12n  4 bytes   custom marker: 1 when a custom block follows, 0 when not
//   offset 18+12n  8 bytes   custom block length L (u64), only with marker 1
//   offset 26+12n  L bytes   the custom block
// Version 1 streams have no length field: a non-zero marker is followed by the custom block up
// to the end of the stream.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "errors/error.h"
#include "framework/param/registry.h"
#include "framework/stream/byte_stream.h"

namespace corvan::state {

inline constexpr size_t magicHeaderSize = 6;
inline constexpr uint32_t FormatVersion = 2;
inline constexpr uint32_t customStateFramedVersion = 2;
inline constexpr uint64_t maxCustomStateSize = 67108864;  // 64 MiB

extern const Error ErrNilRegistry;         // "state manager requires a parameter registry"
extern const Error ErrInvalidFormat;       // "invalid state format"
extern const Error ErrUnsupportedVersion;  // "unsupported state version"
extern const Error ErrNoCustomLoader;      // "state contains custom data but no custom ..."

using CustomSaveFunc = std::function<Error(ByteWriter& sink)>;
// The source ends where the custom block ends.
using CustomLoadFunc = std::function<Error(ByteReader& source)>;

// Made for one save or load and holding nothing between calls. Runs off the audio thread.
class Manager {
 public:
  explicit Manager(std::shared_ptr<param::Registry> registry);

  void SetCustomSaveFunc(CustomSaveFunc save) { customSave = std::move(save); }
  void SetCustomLoadFunc(CustomLoadFunc load) { customLoad = std::move(load); }

  // Any write error stops the save; bytes already written stay written.
  Error Save(ByteWriter& sink) const;
  // All or nothing: the parameters change only when the header, the records and the custom
  // block were read without error, and the custom loader runs only on a block read in full.
  // ErrNoCustomLoader arrives after the values were applied.
  Error Load(ByteReader& source) const;

 private:
  Error loadCustom(ByteReader& source, uint32_t version) const;
  // Runs the custom loader over a block that was read in full.
  Error loadCompleteBlock(std::span<const uint8_t> block) const;

  std::shared_ptr<param::Registry> registry;
  CustomSaveFunc customSave;
  CustomLoadFunc customLoad;
};

Manager NewManager(std::shared_ptr<param::Registry> registry);

}  // namespace corvan::state
