// In-memory byte sources and sinks and the little-endian field helpers.
#include "framework/stream/byte_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "framework/stream/error_codes.h"

namespace corvan {

// Moves bytes through the reader and writer interfaces and converts fixed-size numbers to
// little-endian bytes and back. The typed readers go through ReadFull, which gathers short reads,
// while the typed writers go through WriteAll, which fails on a short write. The read loops take a
// count of 0 without an error as the end of the source, and those that advance by the count first
// clamp it to what they asked for.
const Error ErrEndOfData = Error::New("end of data");
const Error ErrUnexpectedEndOfData = Error::New("unexpected end of data");

Result<size_t> BufferWriter::Write(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return {bytes.size(), {}};
}

Result<size_t> BufferReader::Read(std::span<uint8_t> buffer) {
  // With 2 bytes left and a 4-byte buffer this copies 2; the next call copies 0, which signals the
  // end.
  const size_t count = std::min(buffer.size(), Remaining());
  if (count > 0) std::memcpy(buffer.data(), bytes_.data() + position_, count);
  position_ += count;
  return {count, {}};
}

Result<size_t> LimitedReader::Read(std::span<uint8_t> buffer) {
  if (remaining_ == 0 || buffer.empty()) return {0, {}};
  // Shortens the request itself, so the underlying source is not asked for bytes past the limit: 3
  // remaining and a 10-byte buffer ask for 3. The cast loses nothing, because remaining_ is below
  // a size_t value here.
  if (buffer.size() > remaining_) buffer = buffer.first(static_cast<size_t>(remaining_));
  auto [count, err] = source_.Read(buffer);
  // A source that claims more than it was asked for is not trusted past the request.
  count = std::min(count, buffer.size());
  // Unsigned, so the clamp above is what keeps this from wrapping. Bytes reported along with an
  // error are charged too.
  remaining_ -= count;
  return {count, err};
}

Error ReadFull(ByteReader& source, std::span<uint8_t> buffer) {
  size_t filled = 0;
  // An empty buffer succeeds without touching the source.
  while (filled < buffer.size()) {
    auto [count, err] = source.Read(buffer.subspan(filled));
    if (err) return err;
    if (count == 0) return filled == 0 ? ErrEndOfData : ErrUnexpectedEndOfData;
    filled += std::min(count, buffer.size() - filled);
  }
  return {};
}

Result<std::vector<uint8_t>> ReadUpTo(ByteReader& source, size_t maxBytes) {
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  while (bytes.size() < maxBytes) {
    const size_t want = std::min(sizeof(chunk), maxBytes - bytes.size());
    auto [count, err] = source.Read(std::span<uint8_t>(chunk, want));
    // Keeps what earlier reads gathered, but drops the bytes of the failing read.
    if (err) return {std::move(bytes), err};
    if (count == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + std::min(count, want));
  }
  return {std::move(bytes), {}};
}

Error Discard(ByteReader& source, uint64_t count) {
  uint8_t chunk[4096];
  while (count > 0) {
    // The minimum is taken in 64 bits before narrowing, so a count beyond the range of size_t is
    // not cut short.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof(chunk), count));
    auto [got, err] = source.Read(std::span<uint8_t>(chunk, want));
    if (err) return err;
    if (got == 0) return ErrUnexpectedEndOfData;
    count -= std::min<uint64_t>(got, want);
  }
  return {};
}

Error DiscardAll(ByteReader& source) {
  uint8_t chunk[4096];
  for (;;) {
    auto [got, err] = source.Read(chunk);
    if (err) return err;
    if (got == 0) return {};
  }
}

Error WriteAll(ByteWriter& sink, std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {};
  auto [count, err] = sink.Write(bytes);
  if (err) return err;
  if (count != bytes.size()) return ErrShortWrite;
  return {};
}

void PutUint32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutUint64(uint8_t* out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t LoadUint32(const uint8_t* in) {
  uint32_t value = 0;
  // Starts at the highest byte, so the bytes 02 01 00 00 give 0x0102, or 258, whatever the
  // machine's own byte order.
  for (int i = 3; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

uint64_t LoadUint64(const uint8_t* in) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

Error WriteUint32(ByteWriter& sink, uint32_t value) {
  uint8_t bytes[4];
  PutUint32(bytes, value);
  return WriteAll(sink, bytes);
}

Error WriteUint64(ByteWriter& sink, uint64_t value) {
  uint8_t bytes[8];
  PutUint64(bytes, value);
  return WriteAll(sink, bytes);
}

Error WriteFloat64(ByteWriter& sink, double value) {
  return WriteUint64(sink, std::bit_cast<uint64_t>(value));
}

Result<uint32_t> ReadUint32(ByteReader& source) {
  uint8_t bytes[4];
  if (Error err = ReadFull(source, bytes)) return {0, err};
  return {LoadUint32(bytes), {}};
}

Result<uint64_t> ReadUint64(ByteReader& source) {
  uint8_t bytes[8];
  if (Error err = ReadFull(source, bytes)) return {0, err};
  return {LoadUint64(bytes), {}};
}

Result<double> ReadFloat64(ByteReader& source) {
  auto [bits, err] = ReadUint64(source);
  // On a failed read bits is 0, so the error comes with the value 0.0.
  return {std::bit_cast<double>(bits), err};
}

}  // namespace corvan
