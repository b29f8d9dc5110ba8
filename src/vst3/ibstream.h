// IBStream: the byte stream hosts hand over for component and controller state.
#pragma once

#include "vst3/base.h"

namespace corvan::vst3 {

inline constexpr Uid kIBStreamIid = Uid::FromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

inline constexpr int32 kIBSeekSet = 0;
inline constexpr int32 kIBSeekCur = 1;
inline constexpr int32 kIBSeekEnd = 2;

// [main thread] A host stream may be non-seekable, may return short counts, and may leave
// the out-parameters untouched on failure; callers must cope with all of it.
struct IBStreamVtbl {
  FUnknownVtbl unknown;
  tresult (*read)(void* self, void* buffer, int32 numBytes, int32* numBytesRead);
  tresult (*write)(void* self, void* buffer, int32 numBytes, int32* numBytesWritten);
  tresult (*seek)(void* self, int64 pos, int32 mode, int64* result);
  tresult (*tell)(void* self, int64* pos);
};
static_assert(sizeof(IBStreamVtbl) == 7 * sizeof(void*));
static_assert(offsetof(IBStreamVtbl, read) == 3 * sizeof(void*));
static_assert(offsetof(IBStreamVtbl, tell) == 6 * sizeof(void*));

struct IBStream {
  const IBStreamVtbl* vtbl;
};

}  // namespace corvan::vst3
