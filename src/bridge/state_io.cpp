// The state handlers' shared helpers: the instance's own component and whole-buffer writes.
#include "bridge/state_io.h"

#include "framework/stream/stream_wrapper.h"

namespace corvan::bridge {

vst3::tresult writeAll(vst3::IBStream* stream, std::span<const uint8_t> bytes) {
  vst3::StreamWrapper writer(stream);
  while (!bytes.empty()) {
    auto [written, err] = writer.Write(bytes);
    if (err || written <= 0) return vst3::kResultFalse;
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return vst3::kResultOk;
}

}  // namespace corvan::bridge
