// Byte sources and sinks on the plug-in side: what state saving and loading read from and
// write to, independent of the host's stream objects.
//
// Contract of state::Reader::Read (also named ByteReader): it fills a prefix of `buffer` and
// returns how many bytes it filled. A count of 0 for a non-empty buffer (with no error) means the
// source has no more bytes. A source may return fewer bytes than asked before its end. Contract of
// state::Writer::Write (also named ByteWriter): it takes all of `bytes` or reports an error; a
// count below the size with no error is treated by WriteAll as a short write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "errors/error.h"

namespace corvan {

// The source ended before the first byte of a record ("end of data") or inside one
// ("unexpected end of data").
extern const Error ErrEndOfData;
extern const Error ErrUnexpectedEndOfData;

}  // namespace corvan

// The reader and writer of the processor contract's custom and editor state.
namespace corvan::state {

class Reader {
 public:
  virtual ~Reader() = default;
  virtual Result<size_t> Read(std::span<uint8_t> buffer) = 0;
};

class Writer {
 public:
  virtual ~Writer() = default;
  virtual Result<size_t> Write(std::span<const uint8_t> bytes) = 0;
};

}  // namespace corvan::state

namespace corvan {

// The same interfaces under the names the stream helpers use.
using ByteReader = state::Reader;
using ByteWriter = state::Writer;

// A growing in-memory sink.
class BufferWriter final : public ByteWriter {
 public:
  Result<size_t> Write(std::span<const uint8_t> bytes) override;

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// A source over bytes owned by the caller, which must outlive the reader.
class BufferReader final : public ByteReader {
 public:
  explicit BufferReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  Result<size_t> Read(std::span<uint8_t> buffer) override;

  size_t Remaining() const { return bytes_.size() - position_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

// A view of another source that ends after `limit` bytes; the underlying source is left
// positioned after what was read through the view.
class LimitedReader final : public ByteReader {
 public:
  LimitedReader(ByteReader& source, uint64_t limit) : source_(source), remaining_(limit) {}
  Result<size_t> Read(std::span<uint8_t> buffer) override;

  uint64_t Remaining() const { return remaining_; }

 private:
  ByteReader& source_;
  uint64_t remaining_;
};

// Fills all of `buffer`: ErrEndOfData when the source had no byte at all, ErrUnexpectedEndOfData
// when it ended part way; a read error is returned unchanged.
Error ReadFull(ByteReader& source, std::span<uint8_t> buffer);

// Reads until the source ends or `maxBytes` bytes were read, whichever comes first.
Result<std::vector<uint8_t>> ReadUpTo(ByteReader& source, size_t maxBytes);

// Reads and drops exactly `count` bytes; ErrUnexpectedEndOfData when the source ends first.
Error Discard(ByteReader& source, uint64_t count);

// Reads and drops everything up to the source's end.
Error DiscardAll(ByteReader& source);

// Writes all of `bytes` in one call: the writer's error unchanged, or ErrShortWrite when it
// took fewer bytes without an error. An empty span writes nothing.
Error WriteAll(ByteWriter& sink, std::span<const uint8_t> bytes);

// Little-endian helpers for fixed-size fields.
Error WriteUint32(ByteWriter& sink, uint32_t value);
Error WriteUint64(ByteWriter& sink, uint64_t value);
Error WriteFloat64(ByteWriter& sink, double value);
Result<uint32_t> ReadUint32(ByteReader& source);
Result<uint64_t> ReadUint64(ByteReader& source);
Result<double> ReadFloat64(ByteReader& source);

void PutUint32(uint8_t* out, uint32_t value);
void PutUint64(uint8_t* out, uint64_t value);
uint32_t LoadUint32(const uint8_t* in);
uint64_t LoadUint64(const uint8_t* in);

}  // namespace corvan
