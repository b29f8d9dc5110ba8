// The memory stream's table functions.
#include "tables/memory_stream.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace corvan::tables {

using namespace vst3;

// Implements a reference-counted byte stream behind a table of functions that each take the stream
// as `self`. The entries are positional, so their order must match IBStreamVtbl. Reads and writes
// share one position; a write past the capacity calls grow first, then raises the logical size.
// Size never exceeds capacity, while the position may lie beyond both. A new stream starts with
// one reference and no storage, and the last release frees storage and record.
const IBStreamVtbl memoryStreamVtbl = {
    {&memory_stream_query_interface, &memory_stream_add_ref, &memory_stream_release},
    &memory_stream_read,
    &memory_stream_write,
    &memory_stream_seek,
    &memory_stream_tell,
};

namespace {

MemoryStream* streamOf(void* self) { return static_cast<MemoryStream*>(self); }

// Grows the storage so that `need` bytes fit: from 64 bytes for a new stream, else doubling
// the capacity. New bytes are zeroed, so a gap left by seeking past the end reads as 0.
tresult grow(MemoryStream* stream, int64_t need) {
  // For a new stream that needs 200 bytes, the candidate goes 64, 128, 256.
  int64_t candidate = stream->data == nullptr ? 64 : stream->capacity;
  while (candidate < need) {
    // Tested before doubling, so the candidate cannot overflow: 2^40 may still become 2^41,
    // anything larger fails. The stream is still untouched at this point.
    if (candidate > kMemoryStreamMaxDoubling) return kOutOfMemory;
    candidate *= 2;
  }
  void* grown = std::realloc(stream->data, static_cast<size_t>(candidate));
  if (grown == nullptr) return kOutOfMemory;  // realloc keeps the old block
  stream->data = static_cast<uint8_t*>(grown);
  // Starts at the logical size, not the old capacity, so all bytes past the end are 0.
  std::memset(stream->data + stream->size, 0, static_cast<size_t>(candidate - stream->size));
  stream->capacity = candidate;
  return kResultOk;
}

}  // namespace

extern "C" {

MemoryStream* memory_stream_new(int32_t seekable) {
  // The braces zero every field, so data is null and size, capacity and pos are 0. With nothrow, a
  // failed allocation gives null and no exception.
  MemoryStream* stream = new (std::nothrow) MemoryStream{};
  if (stream == nullptr) return nullptr;
  stream->lpVtbl = &memoryStreamVtbl;
  stream->refCount = 1;
  stream->seekable = seekable;
  return stream;
}

tresult memory_stream_query_interface(void* self, const TUID iid, void** obj) {
  if (self == nullptr || obj == nullptr) return kInvalidArgument;
  if (iid == nullptr) {
    *obj = nullptr;
    return kInvalidArgument;
  }
  if (kFUnknownIid.Matches(iid) || kIBStreamIid.Matches(iid)) {
    *obj = self;
    // The caller receives its own reference and must release it.
    ++streamOf(self)->refCount;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 memory_stream_add_ref(void* self) {
  if (self == nullptr) return 0;
  return ++streamOf(self)->refCount;
}

uint32 memory_stream_release(void* self) {
  if (self == nullptr) return 0;
  MemoryStream* stream = streamOf(self);
  if (stream->refCount == 0) return 0;  // an unbalanced release never frees twice
  // The count is copied to a local because the record is gone by the time it is returned.
  const uint32 count = --stream->refCount;
  if (count == 0) {
    std::free(stream->data);
    delete stream;
  }
  return count;
}

tresult memory_stream_read(void* self, void* buffer, int32 numBytes, int32* numBytesRead) {
  if (self == nullptr || numBytes < 0 || (buffer == nullptr && numBytes != 0)) {
    return kInvalidArgument;
  }
  MemoryStream* stream = streamOf(self);
  int64_t available = stream->size - stream->pos;
  // A position past the end reads as end of stream: size 10 and pos 25 give -15, hence 0 bytes and
  // kResultOk.
  if (available < 0) available = 0;
  // Short reads succeed: with size 10 and pos 6, a request for 8 bytes delivers 4.
  const int64_t count = numBytes < available ? numBytes : available;
  if (count > 0) {
    std::memcpy(buffer, stream->data + stream->pos, static_cast<size_t>(count));
    stream->pos += count;
  }
  if (numBytesRead != nullptr) *numBytesRead = static_cast<int32>(count);
  return kResultOk;
}

tresult memory_stream_write(void* self, void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (self == nullptr || numBytes < 0) return kInvalidArgument;
  if (buffer == nullptr && numBytes != 0) return kInvalidArgument;
  MemoryStream* stream = streamOf(self);
  // Returns before any growth, so an empty write after a far seek neither allocates nor changes
  // the size.
  if (numBytes == 0) {
    if (numBytesWritten != nullptr) *numBytesWritten = 0;
    return kResultOk;
  }
  // A position sought far past the end cannot overflow the sum: it just cannot be stored.
  if (stream->pos > std::numeric_limits<int64_t>::max() - numBytes) return kOutOfMemory;
  // With size 10 and pos 100, writing 4 bytes needs 104; the size becomes 104 and bytes 10 to 99
  // read as 0.
  const int64_t need = stream->pos + numBytes;
  if (need > stream->capacity) {
    if (tresult grown = grow(stream, need); grown != kResultOk) return grown;
  }
  std::memcpy(stream->data + stream->pos, buffer, static_cast<size_t>(numBytes));
  stream->pos += numBytes;
  // Overwriting inside the stream leaves the size alone; nothing here shrinks it.
  if (stream->size < stream->pos) stream->size = stream->pos;
  if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult memory_stream_seek(void* self, int64 pos, int32 mode, int64* result) {
  if (self == nullptr) return kInvalidArgument;
  MemoryStream* stream = streamOf(self);
  if (!stream->seekable) return kNotImplemented;
  int64_t base = 0;
  switch (mode) {
    case kIBSeekSet:
      if (pos < 0) return kInvalidArgument;
      break;
    case kIBSeekCur:
      base = stream->pos;
      break;
    case kIBSeekEnd:
      base = stream->size;
      break;
    default:
      return kInvalidArgument;
  }
  int64_t target = 0;
  // From the end, size 10 and pos -4 give 6, while -11 is refused and the position stays. A target
  // past the end is accepted, and storage grows only at the next non-empty write.
  if (__builtin_add_overflow(base, pos, &target) || target < 0) return kInvalidArgument;
  stream->pos = target;
  if (result != nullptr) *result = target;
  return kResultOk;
}

tresult memory_stream_tell(void* self, int64* pos) {
  if (self == nullptr || pos == nullptr) return kInvalidArgument;
  MemoryStream* stream = streamOf(self);
  if (!stream->seekable) return kNotImplemented;
  *pos = stream->pos;
  return kResultOk;
}

}  // extern "C"

}  // namespace corvan::tables
