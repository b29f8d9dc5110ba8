// A host stream for tests, built on our own IBStream declaration: in-memory bytes behind the
// host's function table, with knobs for the ways real hosts' streams misbehave.
//
//   corvan::fakes::FakeHostStream stream({1, 2, 3});
//   stream.seekable = false;                   // seek and tell answer kNotImplemented
//   stream.writeLimit = 6;                     // accepts 6 bytes in total, then short writes
//   stream.failReadAfter = 1;                  // the second read returns readFailure
//   stream.failReadAt = 66;                    // reads fail from byte 66 on
//   SomethingThatTakes(stream.Stream());       // an IBStream* the code under test uses
//
// Not thread-safe: one test thread at a time.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "vst3/ibstream.h"

namespace corvan::fakes {

class FakeHostStream {
 public:
  FakeHostStream() = default;
  explicit FakeHostStream(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}
  FakeHostStream(const FakeHostStream&) = delete;
  FakeHostStream& operator=(const FakeHostStream&) = delete;

  // The object handed to the code under test.
  vst3::IBStream* Stream() { return reinterpret_cast<vst3::IBStream*>(&object_); }

  // Contents and position; `data` grows with writes at its end.
  std::vector<uint8_t> data;
  int64_t position = 0;

  // false: seek and tell answer kNotImplemented.
  bool seekable = true;
  // Results forced on tell or seek (kResultOk: behave normally).
  vst3::tresult tellResult = vst3::kResultOk;
  vst3::tresult seekResult = vst3::kResultOk;
  // When >= 0: the end position that seek-from-end reports, for sizes not worth allocating.
  int64_t reportedEnd = -1;

  // Reads: at most `readChunk` bytes per call; after `failReadAfter` successful reads (when
  // >= 0) every read returns `readFailure` and leaves the count untouched.
  int32_t readChunk = std::numeric_limits<int32_t>::max();
  int32_t failReadAfter = -1;
  vst3::tresult readFailure = vst3::kResultFalse;
  // When >= 0: the stream breaks at this byte. A read that would cross it stops short there; a
  // read from it or beyond returns `readFailure`.
  int64_t failReadAt = -1;
  // When set, reported as the read count instead of the real one (bytes are still copied).
  bool reportNegativeReadCount = false;
  // Added to the count each read that copied something reports, for streams that claim more
  // than they copied (an ended stream still reports 0).
  int32_t overReportedBytes = 0;

  // Writes: at most `writeLimit` bytes accepted in total (the rest is a short write); every
  // write returns `writeResult` when it is not kResultOk, writing nothing.
  int64_t writeLimit = std::numeric_limits<int64_t>::max();
  vst3::tresult writeResult = vst3::kResultOk;

  // What the code under test did.
  int readCalls = 0;
  int writeCalls = 0;
  int seekCalls = 0;
  int tellCalls = 0;
  std::vector<int32_t> readRequests;  // numBytes of each read call
  int32_t references = 1;             // addRef/release balance, starting at one

 private:
  struct Object {
    const vst3::IBStreamVtbl* vtbl;
    FakeHostStream* owner;
  };
  static FakeHostStream& of(void* self) { return *static_cast<Object*>(self)->owner; }
  static vst3::tresult queryInterface(void* self, const vst3::TUID iid, void** object);
  static vst3::uint32 addRef(void* self);
  static vst3::uint32 release(void* self);
  static vst3::tresult read(void* self, void* buffer, vst3::int32 numBytes,
                            vst3::int32* numBytesRead);
  static vst3::tresult write(void* self, void* buffer, vst3::int32 numBytes,
                             vst3::int32* numBytesWritten);
  static vst3::tresult seek(void* self, vst3::int64 pos, vst3::int32 mode, vst3::int64* result);
  static vst3::tresult tell(void* self, vst3::int64* pos);
  static const vst3::IBStreamVtbl kVtbl;

  Object object_{&kVtbl, this};
};

}  // namespace corvan::fakes
