// Safe use of a host's IBStream: calls checked for their result codes, request sizes capped,
// and reading a whole stream under a size limit, also from streams that cannot tell or seek.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "errors/error.h"
#include "vst3/ibstream.h"

namespace corvan::vst3 {

// The largest ReadAll result: 256 MiB.
inline constexpr int64_t kMaxReadAllBytes = 268435456;
// The largest request handed to one host read or write call.
inline constexpr int32_t kMaxStreamRequest = 2147483647;

// A host stream call that returned something other than kResultOk. Carried as the detail of
// the error NewStreamError builds, which wraps ErrStreamFailure.
struct StreamError {
  std::string Op;  // "read", "write", "seek" or "tell"
  int32_t Code = 0;

  // "vst3: stream %s failed with tresult 0x%08X", the code as unsigned 32-bit.
  std::string Text() const;
};

Error NewStreamError(std::string op, int32_t code);

// Direct calls of the host's table entries; `stream` must not be null.
tresult stream_read(IBStream* stream, void* buffer, int32 numBytes, int32* numBytesRead);
tresult stream_write(IBStream* stream, void* buffer, int32 numBytes, int32* numBytesWritten);
tresult stream_seek(IBStream* stream, int64 pos, int32 mode, int64* result);
tresult stream_tell(IBStream* stream, int64* pos);

// Used only within the host call that handed over the stream, on that call's thread, and never
// kept. A wrapper around a null stream answers every operation with ErrNilStream.
class StreamWrapper {
 public:
  explicit StreamWrapper(IBStream* hostStream) : stream(hostStream) {}

  // Fewer bytes than asked is not an error; a negative count from the host, or one above the
  // request, is ErrInvalidLength.
  Result<int32_t> Read(std::span<uint8_t> buffer) const;
  // One host call offering min(size, kMaxStreamRequest) bytes. A count different from the
  // bytes offered is (count, ErrShortWrite). A buffer larger than one request is written only
  // in part, as the count shows; WriteAll writes everything.
  Result<int32_t> Write(std::span<const uint8_t> buffer) const;
  // Write repeated until every byte is taken; the first error (including a short write) stops
  // it.
  Error WriteAll(std::span<const uint8_t> buffer) const;
  // `mode` is kIBSeekSet, kIBSeekCur or kIBSeekEnd.
  Result<int64_t> Seek(int64_t pos, int32_t mode) const;
  Result<int64_t> Tell() const;
  // Everything from the current position to the end, at most kMaxReadAllBytes: read until the
  // length is complete or the host reports 0 bytes; a read error anywhere is the result. Streams
  // that cannot tell or seek are read in 4096-byte chunks until a read returns 0 bytes.
  Result<std::vector<uint8_t>> ReadAll() const;

 private:
  Result<std::vector<uint8_t>> readAllChunked() const;

  IBStream* stream;
};

// Nothing for a null stream.
std::optional<StreamWrapper> NewStreamWrapper(IBStream* stream);

}  // namespace corvan::vst3
