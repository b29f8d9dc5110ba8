// Saving and loading the component state.
#include "framework/state/manager.h"

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "errors/format.h"

namespace corvan::state {

const Error ErrNilRegistry = Error::New("state manager requires a parameter registry");
const Error ErrInvalidFormat = Error::New("invalid state format");
const Error ErrUnsupportedVersion = Error::New("unsupported state version");
const Error ErrNoCustomLoader =
    Error::New("state contains custom data but no custom load function is registered");

namespace {

constexpr uint8_t kSignature[magicHeaderSize] = {'C', 'O', 'R', 'V', 'A', 'N'};

// One parsed record, held back until the rest of the state has been read.
struct PendingValue {
  param::Parameter* param;
  double value;
};

}  // namespace

Manager::Manager(std::shared_ptr<param::Registry> parameters) : registry(std::move(parameters)) {}

Manager NewManager(std::shared_ptr<param::Registry> registry) {
  return Manager(std::move(registry));
}

// Writes the signature, version, parameter count, one ID and value pair per parameter, and a
// marker of 0 or 1; after a 1 follow the length and bytes of the custom block. Load reads the
// fields in this same order. An error part way leaves what was already written in the sink.
Error Manager::Save(ByteWriter& sink) const {
  if (!registry) return ErrNilRegistry;
  // The list is taken once, so the count written below matches the records that follow it.
  const std::vector<std::shared_ptr<param::Parameter>> all = registry->All();
  if (Error err = WriteAll(sink, kSignature)) return Errorf("write state header: %w", err);
  if (Error err = WriteUint32(sink, FormatVersion)) return Errorf("write state version: %w", err);
  // Load reads the count back as a signed 32-bit number, so 2^31 or more would come back negative
  // and be refused.
  if (all.size() >= (size_t{1} << 31)) {
    return Errorf("%w: %d parameters exceed the format limit", ErrInvalidFormat, all.size());
  }
  if (Error err = WriteUint32(sink, static_cast<uint32_t>(all.size()))) {
    return Errorf("write parameter count: %w", err);
  }
  for (const std::shared_ptr<param::Parameter>& parameter : all) {
    if (Error err = WriteUint32(sink, parameter->ID)) {
      return Errorf("write parameter %d id: %w", parameter->ID, err);
    }
    if (Error err = WriteFloat64(sink, parameter->GetNormalized())) {
      return Errorf("write parameter %d value: %w", parameter->ID, err);
    }
  }
  if (!customSave) {
    if (Error err = WriteUint32(sink, 0)) return Errorf("write custom state marker: %w", err);
    return {};
  }
  // The custom state goes into a buffer first because its length has to precede its bytes. It also
  // means that a failing save hook leaves neither a marker nor a partial block in the sink.
  BufferWriter custom;
  if (Error err = customSave(custom)) return Errorf("save custom state: %w", err);
  if (Error err = WriteUint32(sink, 1)) return Errorf("write custom state marker: %w", err);
  if (Error err = WriteUint64(sink, custom.Bytes().size())) {
    return Errorf("write custom state length: %w", err);
  }
  if (Error err = WriteAll(sink, custom.Bytes())) return Errorf("write custom state: %w", err);
  return {};
}

// Parses everything first and sets parameters last, so a state that is cut short or malformed
// leaves the parameter values as they were.
Error Manager::Load(ByteReader& source) const {
  if (!registry) return ErrNilRegistry;
  uint8_t header[magicHeaderSize];
  if (Error err = ReadFull(source, header)) return Errorf("read state header: %w", err);
  if (std::memcmp(header, kSignature, magicHeaderSize) != 0) {
    return Errorf("%w: bad magic header", ErrInvalidFormat);
  }
  auto [version, versionErr] = ReadUint32(source);
  if (versionErr) return Errorf("read state version: %w", versionErr);
  if (version == 0 || version > FormatVersion) {
    return Errorf("%w: %d (supported: 1..%d)", ErrUnsupportedVersion, version, FormatVersion);
  }
  auto [countBits, countErr] = ReadUint32(source);
  if (countErr) return Errorf("read parameter count: %w", countErr);
  // A count with the top bit set turns negative here: 0xFFFFFFFF becomes -1 and is rejected.
  const auto count = std::bit_cast<int32_t>(countBits);
  if (count < 0) return Errorf("%w: negative parameter count %d", ErrInvalidFormat, count);

  // Pending values grow with the records actually read, never with the claimed count, so a
  // corrupt count cannot make the load reserve memory up front.
  std::vector<PendingValue> pending;
  for (int32_t record = 0; record < count; ++record) {
    auto [id, idErr] = ReadUint32(source);
    if (idErr) return Errorf("read parameter id: %w", idErr);
    auto [value, valueErr] = ReadFloat64(source);
    if (valueErr) return Errorf("read parameter %d value: %w", id, valueErr);
    // An ID the registry does not hold is skipped, but its value has already been read, so the
    // source stands at the next record. If an ID occurs twice, both entries are kept and the later
    // one wins when they are applied in order.
    if (param::Parameter* parameter = registry->Get(id)) pending.push_back({parameter, value});
  }

  // Runs before any parameter is set, so a failing custom load returns with the parameters
  // unchanged.
  Error customErr = loadCustom(source, version);
  // A missing custom loader is the one error that does not stop the load: the parameters are still
  // applied, and the error is returned so that the caller learns the custom data was not used.
  if (customErr && !customErr.SameAs(ErrNoCustomLoader)) return customErr;
  for (const PendingValue& entry : pending) entry.param->SetNormalized(entry.value);
  return customErr;
}

Error Manager::loadCustom(ByteReader& source, uint32_t version) const {
  auto [marker, markerErr] = ReadUint32(source);
  if (markerErr) return Errorf("read custom state marker: %w", markerErr);
  // Any marker other than 0 counts as custom data being present.
  if (marker == 0) return {};
  if (version >= customStateFramedVersion) {
    auto [length, lengthErr] = ReadUint64(source);
    if (lengthErr) return Errorf("read custom state length: %w", lengthErr);
    // Checked before the block is read or skipped, and before the length is narrowed to size_t.
    if (length > maxCustomStateSize) {
      return Errorf("%w: custom state length %d exceeds limit %d", ErrInvalidFormat, length,
                    maxCustomStateSize);
    }
    if (!customLoad) {
      // The known length lets the block be skipped exactly, leaving the source just behind it.
      if (Error err = Discard(source, length)) return Errorf("skip custom state: %w", err);
      return ErrNoCustomLoader;
    }
    // The whole block is read before the loader sees any of it, so a block cut short fails
    // before the processor's own state changes. The buffer grows with the bytes the source
    // really delivers; a claimed length alone never reserves memory.
    auto [block, readErr] = ReadUpTo(source, static_cast<size_t>(length));
    if (readErr) return Errorf("read custom state: %w", readErr);
    // A source that ends early can yield a short block without a read error, so the size is
    // compared with the claimed length.
    if (block.size() < length) return Errorf("read custom state: %w", ErrUnexpectedEndOfData);
    return loadCompleteBlock(block);
  }
  if (!customLoad) {
    // Without a stored length, only the end of the source marks the end of the block.
    if (Error err = DiscardAll(source)) return Errorf("skip custom state: %w", err);
    return ErrNoCustomLoader;
  }
  // Unframed blocks run to the end of the source; read all of it first for the same reason.
  auto [block, readErr] = ReadUpTo(source, std::numeric_limits<size_t>::max());
  if (readErr) return Errorf("read custom state: %w", readErr);
  return loadCompleteBlock(block);
}

// The loader gets a reader over this block alone, so it cannot read past it into the source. Bytes
// it leaves unread are not reported as an error. Both callers reach this only after checking that
// customLoad is set.
Error Manager::loadCompleteBlock(std::span<const uint8_t> block) const {
  BufferReader blockReader(block);
  if (Error err = customLoad(blockReader)) return Errorf("load custom state: %w", err);
  return {};
}

}  // namespace corvan::state
