// MemoryStream: an IBStream host object that lives in memory and grows with every write past
// its end. Its count and position are plain fields: one thread uses a stream at a time.
#pragma once

#include <cstdint>

#include "vst3/ibstream.h"

namespace corvan::tables {

struct MemoryStream {
  const vst3::IBStreamVtbl* lpVtbl;
  uint8_t* data;      // storage, null until the first write
  int64_t size;       // logical length: the highest position ever written
  int64_t capacity;   // allocated bytes of data
  int64_t pos;        // current position, may lie beyond size
  uint32_t refCount;  // not atomic: one thread at a time
  int32_t seekable;   // 0: seek and tell answer kNotImplemented
};

// The largest capacity the stream doubles from; a write that would need more fails.
inline constexpr int64_t kMemoryStreamMaxDoubling = int64_t{1} << 40;

extern "C" {

// A zero-filled stream holding one reference, or null when it cannot be allocated.
MemoryStream* memory_stream_new(int32_t seekable);

// The IBStream table, in slot order.
vst3::tresult memory_stream_query_interface(void* self, const vst3::TUID iid, void** obj);
vst3::uint32 memory_stream_add_ref(void* self);
vst3::uint32 memory_stream_release(void* self);
vst3::tresult memory_stream_read(void* self, void* buffer, vst3::int32 numBytes,
                                 vst3::int32* numBytesRead);
vst3::tresult memory_stream_write(void* self, void* buffer, vst3::int32 numBytes,
                                  vst3::int32* numBytesWritten);
vst3::tresult memory_stream_seek(void* self, vst3::int64 pos, vst3::int32 mode,
                                 vst3::int64* result);
vst3::tresult memory_stream_tell(void* self, vst3::int64* pos);

}  // extern "C"

extern const vst3::IBStreamVtbl memoryStreamVtbl;

}  // namespace corvan::tables
