// The memory stream against a plain model of its bytes and position, and the stream wrapper
// over a scripted host stream (short reads, failing calls, counts above the request,
// unseekable streams, a reported end beyond the data). Checks every result against what the
// bytes allow: the memory stream answers exactly as the model does, and the wrapper never
// hands on a byte the host did not copy or a count above its request.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "framework/stream/error_codes.h"
#include "framework/stream/stream_wrapper.h"
#include "fuzz_instance.h"
#include "support/streams/fake_host_stream.h"
#include "tables/memory_stream.h"

namespace {

using corvan::fuzz::require;
namespace vst3 = corvan::vst3;
using corvan::tables::MemoryStream;

// Positions are either small or so large that no write there can be stored, so no input
// makes the stream allocate more than a few hundred kilobytes.
int64_t pickPosition(FuzzedDataProvider& input) {
  constexpr int64_t huge[] = {int64_t{1} << 42, int64_t{1} << 62,
                              std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int64_t>::min(), -1};
  if (input.ConsumeBool()) return input.ConsumeIntegralInRange<int64_t>(-100, 70000);
  return huge[input.ConsumeIntegralInRange<size_t>(0, std::size(huge) - 1)];
}

// The largest storage the memory stream reaches by doubling.
constexpr int64_t kLargestStorage = corvan::tables::kMemoryStreamMaxDoubling * 2;

void fuzzMemoryStream(FuzzedDataProvider& input) {
  const bool seekable = input.ConsumeBool();
  MemoryStream* stream = corvan::tables::memory_stream_new(seekable ? 1 : 0);
  require(stream != nullptr, "memory_stream_new");
  std::vector<uint8_t> model;
  int64_t position = 0;
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: {  // write
        const int32_t count = input.ConsumeIntegralInRange<int32_t>(-1, 300);
        std::vector<uint8_t> bytes =
            input.ConsumeBytes<uint8_t>(static_cast<size_t>(std::max(count, 0)));
        bytes.resize(static_cast<size_t>(std::max(count, 0)));
        vst3::int32 written = -7;
        const vst3::tresult result =
            corvan::tables::memory_stream_write(stream, bytes.data(), count, &written);
        vst3::tresult expected = vst3::kResultOk;
        if (count < 0) {
          expected = vst3::kInvalidArgument;
        } else if (count > 0 && (position > kLargestStorage - count)) {
          expected = vst3::kOutOfMemory;
        }
        require(result == expected, "memory stream write result");
        if (result != vst3::kResultOk) break;
        require(written == count, "memory stream written count");
        if (count == 0) break;
        const auto end = static_cast<size_t>(position + count);
        if (model.size() < end) model.resize(end, 0);
        std::copy(bytes.begin(), bytes.end(), model.begin() + position);
        position += count;
        break;
      }
      case 1: {  // read
        const int32_t count = input.ConsumeIntegralInRange<int32_t>(-1, 400);
        std::vector<uint8_t> buffer(static_cast<size_t>(std::max(count, 1)), 0xA5);
        vst3::int32 read = -7;
        const vst3::tresult result =
            corvan::tables::memory_stream_read(stream, buffer.data(), count, &read);
        if (count < 0) {
          require(result == vst3::kInvalidArgument, "memory stream negative read");
          break;
        }
        require(result == vst3::kResultOk, "memory stream read result");
        const int64_t available =
            std::max<int64_t>(0, static_cast<int64_t>(model.size()) - position);
        require(read == std::min<int64_t>(count, available), "memory stream read count");
        if (read > 0) {
          require(std::equal(buffer.begin(), buffer.begin() + read, model.begin() + position),
                  "memory stream read bytes");
        }
        position += read;
        break;
      }
      case 2: {  // seek
        const int64_t offset = pickPosition(input);
        const int32_t mode = input.ConsumeIntegralInRange(-1, 3);
        vst3::int64 reported = -7;
        const vst3::tresult result =
            corvan::tables::memory_stream_seek(stream, offset, mode, &reported);
        if (!seekable) {
          require(result == vst3::kNotImplemented, "unseekable memory stream seek");
          break;
        }
        int64_t base = 0;
        bool valid = mode >= 0 && mode <= 2 && !(mode == 0 && offset < 0);
        if (mode == 1) base = position;
        if (mode == 2) base = static_cast<int64_t>(model.size());
        int64_t target = 0;
        if (valid && (__builtin_add_overflow(base, offset, &target) || target < 0)) valid = false;
        require(result == (valid ? vst3::kResultOk : vst3::kInvalidArgument),
                "memory stream seek result");
        if (!valid) break;
        require(reported == target, "memory stream seek position");
        position = target;
        break;
      }
      default: {  // tell
        vst3::int64 told = -7;
        const vst3::tresult result = corvan::tables::memory_stream_tell(stream, &told);
        require(result == (seekable ? vst3::kResultOk : vst3::kNotImplemented),
                "memory stream tell result");
        if (seekable) require(told == position, "memory stream tell position");
        break;
      }
    }
  }
  require(corvan::tables::memory_stream_release(stream) == 0, "memory stream release");
}

void fuzzStreamWrapper(FuzzedDataProvider& input) {
  corvan::fakes::FakeHostStream host(
      input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 20000)));
  host.position = input.ConsumeIntegralInRange<int64_t>(0, static_cast<int64_t>(host.data.size()));
  host.seekable = input.ConsumeBool();
  constexpr vst3::tresult failures[] = {vst3::kResultOk, vst3::kResultOk, vst3::kResultFalse,
                                        vst3::kNotImplemented, vst3::kInternalError};
  host.tellResult = failures[input.ConsumeIntegralInRange<size_t>(0, std::size(failures) - 1)];
  host.seekResult = failures[input.ConsumeIntegralInRange<size_t>(0, std::size(failures) - 1)];
  // An end beyond the data is either near it or past the read limit from any position the data
  // allows, also after the writes the rest of the input can make: a host claiming hundreds of
  // megabytes that it then delivers a byte at a time is read to the limit by design, and only
  // slows the search.
  if (input.ConsumeIntegralInRange(0, 7) == 0) {
    host.reportedEnd = input.ConsumeBool()
                           ? input.ConsumeIntegralInRange<int64_t>(0, 40000)
                           : corvan::vst3::kMaxReadAllBytes + 1 +
                                 static_cast<int64_t>(host.data.size() + input.remaining_bytes());
  }
  host.readChunk = input.ConsumeBool() ? std::numeric_limits<int32_t>::max()
                                       : input.ConsumeIntegralInRange<int32_t>(1, 5000);
  host.failReadAfter =
      input.ConsumeIntegralInRange(0, 7) == 0 ? input.ConsumeIntegralInRange(0, 4) : -1;
  host.reportNegativeReadCount = input.ConsumeIntegralInRange(0, 15) == 0;
  // Below the wrapper's 4096-byte chunk, and added only to reads that copied something: a host
  // that claimed bytes on every read of an ended stream would be read to the 256 MiB limit by
  // design, which only slows the search.
  host.overReportedBytes =
      input.ConsumeIntegralInRange(0, 3) == 0 ? input.ConsumeIntegralInRange(1, 4095) : 0;
  host.writeLimit = input.ConsumeBool() ? std::numeric_limits<int64_t>::max()
                                        : input.ConsumeIntegralInRange<int64_t>(0, 30000);
  const corvan::vst3::StreamWrapper stream(host.Stream());

  while (input.remaining_bytes() > 0) {
    const int64_t start = host.position;
    switch (input.ConsumeIntegralInRange(0, 2)) {
      case 0: {  // Read
        std::vector<uint8_t> buffer(input.ConsumeIntegralInRange<size_t>(0, 6000), 0);
        auto [count, err] = stream.Read(buffer);
        if (err) break;
        const int64_t copied = host.position - start;
        require(count >= 0 && static_cast<size_t>(count) <= buffer.size(),
                "Read count outside the request");
        require(copied <= count, "Read dropped copied bytes");
        if (copied > 0) {
          require(std::equal(buffer.begin(), buffer.begin() + copied, host.data.begin() + start),
                  "Read bytes differ from the stream's");
        }
        break;
      }
      case 1: {  // ReadAll
        auto [bytes, err] = stream.ReadAll();
        if (err) break;
        require(bytes.size() <= static_cast<size_t>(corvan::vst3::kMaxReadAllBytes),
                "ReadAll above its limit");
        // A host that claims uncopied bytes within the request cannot be caught; only a
        // truthful host's bytes are compared.
        if (host.overReportedBytes != 0) break;
        const int64_t from = std::min(start, static_cast<int64_t>(host.data.size()));
        require(bytes.size() <= host.data.size() - static_cast<size_t>(from),
                "ReadAll returned more than the stream");
        require(std::equal(bytes.begin(), bytes.end(), host.data.begin() + from),
                "ReadAll bytes differ from the stream's");
        break;
      }
      default: {  // Write
        const std::vector<uint8_t> bytes =
            input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 3000));
        const size_t sizeBefore = host.data.size();
        auto [written, err] = stream.Write(bytes);
        require(written >= 0 && static_cast<size_t>(written) <= bytes.size(),
                "Write count outside the offer");
        if (!err) require(static_cast<size_t>(written) == bytes.size(), "Write lost bytes");
        if (err && static_cast<size_t>(written) < bytes.size() && written > 0) {
          require(err.SameAs(corvan::ErrShortWrite), "a short write not reported as one");
        }
        require(host.data.size() >= sizeBefore, "Write shrank the stream");
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    fuzzMemoryStream(input);
  } else {
    fuzzStreamWrapper(input);
  }
  return 0;
}
