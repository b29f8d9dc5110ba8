// Host stream access.
#include "framework/stream/stream_wrapper.h"

#include <algorithm>
#include <limits>

#include "errors/format.h"
#include "framework/stream/error_codes.h"

namespace corvan::vst3 {

namespace {
constexpr size_t kChunkSize = 4096;

int32 cappedRequest(size_t size) {
  return static_cast<int32>(std::min<size_t>(size, static_cast<size_t>(kMaxStreamRequest)));
}
}  // namespace

std::string StreamError::Text() const {
  return Sprintf("vst3: stream %s failed with tresult 0x%08X", Op, static_cast<uint32_t>(Code));
}

Error NewStreamError(std::string op, int32_t code) {
  StreamError detail{std::move(op), code};
  std::string text = detail.Text();
  return Error::WithDetail(std::move(text), {ErrStreamFailure}, std::move(detail));
}

tresult stream_read(IBStream* stream, void* buffer, int32 numBytes, int32* numBytesRead) {
  return stream->vtbl->read(stream, buffer, numBytes, numBytesRead);
}

tresult stream_write(IBStream* stream, void* buffer, int32 numBytes, int32* numBytesWritten) {
  return stream->vtbl->write(stream, buffer, numBytes, numBytesWritten);
}

tresult stream_seek(IBStream* stream, int64 pos, int32 mode, int64* result) {
  return stream->vtbl->seek(stream, pos, mode, result);
}

tresult stream_tell(IBStream* stream, int64* pos) { return stream->vtbl->tell(stream, pos); }

std::optional<StreamWrapper> NewStreamWrapper(IBStream* stream) {
  if (stream == nullptr) return std::nullopt;
  return StreamWrapper(stream);
}

Result<int32_t> StreamWrapper::Read(std::span<uint8_t> buffer) const {
  if (stream == nullptr) return {0, ErrNilStream};
  if (buffer.empty()) return {0, {}};
  const int32 request = cappedRequest(buffer.size());
  int32 count = 0;
  const tresult result = stream_read(stream, buffer.data(), request, &count);
  if (result != kResultOk) return {0, NewStreamError("read", result)};
  // A count outside [0, request] means the host's stream is broken: what it copied cannot be
  // told from what it claims, so nothing of this read is used.
  if (count < 0 || count > request) return {0, ErrInvalidLength};
  return {count, {}};
}

Result<int32_t> StreamWrapper::Write(std::span<const uint8_t> buffer) const {
  if (stream == nullptr) return {0, ErrNilStream};
  if (buffer.empty()) return {0, {}};
  const int32 offered = cappedRequest(buffer.size());
  int32 written = 0;
  // The table takes a mutable pointer; a conforming host only reads from it.
  const tresult result =
      stream_write(stream, const_cast<uint8_t*>(buffer.data()), offered, &written);
  if (result != kResultOk) return {0, NewStreamError("write", result)};
  if (written != offered) return {written, ErrShortWrite};
  return {written, {}};
}

Error StreamWrapper::WriteAll(std::span<const uint8_t> buffer) const {
  if (stream == nullptr) return ErrNilStream;
  while (!buffer.empty()) {
    auto [written, err] = Write(buffer);
    if (err) return err;
    buffer = buffer.subspan(static_cast<size_t>(written));
  }
  return {};
}

Result<int64_t> StreamWrapper::Seek(int64_t pos, int32_t mode) const {
  if (stream == nullptr) return {0, ErrNilStream};
  int64 position = 0;
  const tresult result = stream_seek(stream, pos, mode, &position);
  if (result != kResultOk) return {0, NewStreamError("seek", result)};
  return {position, {}};
}

Result<int64_t> StreamWrapper::Tell() const {
  if (stream == nullptr) return {0, ErrNilStream};
  int64 position = 0;
  const tresult result = stream_tell(stream, &position);
  if (result != kResultOk) return {0, NewStreamError("tell", result)};
  return {position, {}};
}

Result<std::vector<uint8_t>> StreamWrapper::ReadAll() const {
  if (stream == nullptr) return {{}, ErrNilStream};
  auto [start, tellErr] = Tell();
  if (tellErr) return readAllChunked();
  auto [end, endErr] = Seek(0, kIBSeekEnd);
  if (endErr) return readAllChunked();
  // A position the host reports below the start (or an overflowing difference) reads as
  // nothing remaining.
  const int64_t length = (end > start && start >= 0) ? end - start : 0;
  if (length <= 0) {
    auto [unused, restoreErr] = Seek(start, kIBSeekSet);
    if (restoreErr) return {{}, restoreErr};
    return {{}, {}};
  }
  if (length > kMaxReadAllBytes) return {{}, ErrInvalidLength};
  auto [unused, rewindErr] = Seek(start, kIBSeekSet);
  if (rewindErr) return readAllChunked();
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  size_t filled = 0;
  while (filled < bytes.size()) {
    auto [count, readErr] = Read(std::span<uint8_t>(bytes).subspan(filled));
    if (readErr) return {{}, readErr};
    if (count == 0) break;
    filled += static_cast<size_t>(count);
  }
  bytes.resize(filled);
  return {std::move(bytes), {}};
}

Result<std::vector<uint8_t>> StreamWrapper::readAllChunked() const {
  std::vector<uint8_t> bytes;
  uint8_t chunk[kChunkSize];
  for (;;) {
    auto [count, err] = Read(chunk);
    if (err) return {{}, err};
    if (count == 0) break;
    if (bytes.size() + static_cast<size_t>(count) > static_cast<size_t>(kMaxReadAllBytes)) {
      return {{}, ErrInvalidLength};
    }
    // A short chunk is not the end: a host may hand out its stream in pieces of any size, and
    // only 0 bytes says that nothing follows. Stopping early would lose the rest, or miss a
    // failure further on, and take a truncated state as whole.
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  return {std::move(bytes), {}};
}

}  // namespace corvan::vst3
