// The fake host stream's table.
#include "support/streams/fake_host_stream.h"

#include <algorithm>
#include <cstring>

namespace corvan::fakes {

using namespace vst3;

// Serves an in-memory byte vector through the host's stream table. Each entry recovers the owning
// stream from self, and read, write, seek and tell count the call before applying the test's
// forced results, so failed calls are counted too. Read, write and seek share one position.
const IBStreamVtbl FakeHostStream::kVtbl = {
    {&FakeHostStream::queryInterface, &FakeHostStream::addRef, &FakeHostStream::release},
    &FakeHostStream::read,
    &FakeHostStream::write,
    &FakeHostStream::seek,
    &FakeHostStream::tell,
};

tresult FakeHostStream::queryInterface(void* self, const TUID iid, void** object) {
  if (object == nullptr) return kInvalidArgument;
  // Both ids get the same pointer, and success takes a reference the caller must release.
  if (kFUnknownIid.Matches(iid) || kIBStreamIid.Matches(iid)) {
    *object = self;
    ++of(self).references;
    return kResultOk;
  }
  *object = nullptr;
  return kNoInterface;
}

uint32 FakeHostStream::addRef(void* self) { return static_cast<uint32>(++of(self).references); }

// Only the balance changes; reaching zero frees nothing, so the test can still inspect the stream.
uint32 FakeHostStream::release(void* self) { return static_cast<uint32>(--of(self).references); }

tresult FakeHostStream::read(void* self, void* buffer, int32 numBytes, int32* numBytesRead) {
  FakeHostStream& stream = of(self);
  ++stream.readCalls;
  stream.readRequests.push_back(numBytes);
  // The current call is already counted: with failReadAfter at 1, call 1 passes and call 2 fails.
  if (stream.failReadAfter >= 0 && stream.readCalls > stream.failReadAfter) {
    return stream.readFailure;
  }
  if (numBytes < 0 || (buffer == nullptr && numBytes != 0)) return kInvalidArgument;
  if (stream.failReadAt >= 0 && stream.position >= stream.failReadAt) return stream.readFailure;
  // With 100 bytes, failReadAt at 66 and position 60, a read of 10 gets 6 bytes; the next one
  // starts at 66 and fails.
  const int64_t readableEnd =
      stream.failReadAt >= 0
          ? std::min<int64_t>(stream.failReadAt, static_cast<int64_t>(stream.data.size()))
          : static_cast<int64_t>(stream.data.size());
  // Seek may leave the position past the end, which would make this negative without the clamp.
  const int64_t available = std::max<int64_t>(0, readableEnd - stream.position);
  const int64_t count = std::min<int64_t>({numBytes, stream.readChunk, available});
  if (count > 0) {
    std::memcpy(buffer, stream.data.data() + stream.position, static_cast<size_t>(count));
  }
  stream.position += count;
  // Only the reported count is falsified; the position has moved by the bytes really copied.
  if (numBytesRead != nullptr) {
    *numBytesRead = stream.reportNegativeReadCount
                        ? -1
                        : static_cast<int32>(count + (count > 0 ? stream.overReportedBytes : 0));
  }
  return kResultOk;
}

tresult FakeHostStream::write(void* self, void* buffer, int32 numBytes, int32* numBytesWritten) {
  FakeHostStream& stream = of(self);
  ++stream.writeCalls;
  if (stream.writeResult != kResultOk) return stream.writeResult;
  if (numBytes < 0 || (buffer == nullptr && numBytes != 0)) return kInvalidArgument;
  const int64_t written = static_cast<int64_t>(stream.data.size());
  // Room is measured against the current size, so initial contents count: 3 bytes held and a limit
  // of 6 leave room for 3.
  const int64_t room = std::max<int64_t>(0, stream.writeLimit - written);
  const int64_t count = std::min<int64_t>(numBytes, room);
  const auto end = static_cast<size_t>(stream.position + count);
  // Grows only when the write passes the end; a write inside the data overwrites in place.
  if (stream.data.size() < end) stream.data.resize(end);
  if (count > 0) {
    std::memcpy(stream.data.data() + stream.position, buffer, static_cast<size_t>(count));
  }
  stream.position += count;
  // A short write still answers kResultOk, so this count is the caller's only sign of it.
  if (numBytesWritten != nullptr) *numBytesWritten = static_cast<int32>(count);
  return kResultOk;
}

tresult FakeHostStream::seek(void* self, int64 pos, int32 mode, int64* result) {
  FakeHostStream& stream = of(self);
  ++stream.seekCalls;
  if (!stream.seekable) return kNotImplemented;
  if (stream.seekResult != kResultOk) return stream.seekResult;
  // reportedEnd affects only seeks from the end; reads still stop at the real data.
  const int64_t end =
      stream.reportedEnd >= 0 ? stream.reportedEnd : static_cast<int64_t>(stream.data.size());
  int64_t target = 0;
  switch (mode) {
    case kIBSeekSet:
      target = pos;
      break;
    case kIBSeekCur:
      target = stream.position + pos;
      break;
    case kIBSeekEnd:
      target = end + pos;
      break;
    default:
      return kInvalidArgument;
  }
  // Targets past the end are accepted; a negative one is refused with the position unchanged.
  if (target < 0) return kInvalidArgument;
  stream.position = target;
  if (result != nullptr) *result = target;
  return kResultOk;
}

tresult FakeHostStream::tell(void* self, int64* pos) {
  FakeHostStream& stream = of(self);
  ++stream.tellCalls;
  if (!stream.seekable) return kNotImplemented;
  if (stream.tellResult != kResultOk) return stream.tellResult;
  if (pos == nullptr) return kInvalidArgument;
  *pos = stream.position;
  return kResultOk;
}

}  // namespace corvan::fakes
