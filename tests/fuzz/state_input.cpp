// The checked loading of one state fuzz input.
#include "state_input.h"

#include <vector>

#include "support/streams/fake_host_stream.h"

namespace corvan::fuzz {

namespace {

// The call number comes from two mode bits, so it can also be 3, which takes the default branch
// just as 0 does.
vst3::tresult load(Instance& instance, int call, vst3::IBStream* stream) {
  switch (call) {
    case 1:
      return instance.controller->vtbl->setComponentState(instance.controller, stream);
    case 2:
      return instance.controller->vtbl->setState(instance.controller, stream);
    default:
      return instance.component->vtbl->setState(instance.component, stream);
  }
}

}  // namespace

vst3::tresult CheckStateInput(Instance& instance, const uint8_t* data, size_t size) {
  if (size == 0) return vst3::kResultFalse;
  const uint8_t mode = data[0];
  size_t header = 1;
  int64_t breakAt = -1;
  // This mode needs three header bytes, so a shorter input loads nothing. Offset bytes 0x2C and
  // 0x01 give 44 + 256 = 300, counted from the first byte after the header.
  if ((mode & kStateModeFailingRead) != 0) {
    if (size < 3) return vst3::kResultFalse;
    breakAt = int64_t{data[1]} | (int64_t{data[2]} << 8);
    header = 3;
  }
  const std::vector<uint8_t> bytes(data + header, data + size);
  const int call = mode & 3;
  // Taken before the load, since a refusal is judged by comparing the whole state with this copy.
  const std::vector<uint8_t> before = instance.state();

  fakes::FakeHostStream host(bytes);
  host.seekable = (mode & kStateModeUnseekable) == 0;
  // Mode 0x18 gives index 3, so the host hands over at most 7 bytes per read.
  host.readChunk = kStateReadChunks[(mode >> 3) & 7];
  host.failReadAt = breakAt;
  if ((mode & kStateModeTellFails) != 0) host.tellResult = vst3::kResultFalse;
  const vst3::tresult result = load(instance, call, host.Stream());
  require(result == vst3::kResultOk || result == vst3::kResultFalse, "load result code");
  if (result != vst3::kResultOk) {
    require(instance.state() == before, "a refused state changed the instance");
  }

  // With 100 stream bytes, offsets 0 to 99 break inside; offset 100 does not, and goes on to the
  // comparison below.
  const bool breaksInside = breakAt >= 0 && breakAt < static_cast<int64_t>(bytes.size());
  if (breaksInside) {
    require(result != vst3::kResultOk, "a state whose stream broke was taken");
    return result;
  }
  // The same bytes, whole, from a plain seekable stream, into a fresh instance. A stream that
  // breaks only after its last byte may fail the read that looks for more, or not be asked.
  Instance reference;
  fakes::FakeHostStream whole(bytes);
  // The same call is used, so that only the delivery of the bytes differs between the two
  // instances.
  const bool referenceTakes = load(reference, call, whole.Stream()) == vst3::kResultOk;
  if (breakAt < 0) {
    require(result == vst3::kResultOk || !referenceTakes,
            "a valid state was refused over an honest stream");
  }
  if (result != vst3::kResultOk) return result;
  // The converse of the check above, and it also holds for a break offset at or past the end.
  require(referenceTakes, "a state refused whole was taken");

  const std::vector<uint8_t> accepted = instance.state();
  require(accepted == reference.state(), "the state taken depends on how the stream was read");
  // The reload goes through the component's setState, whichever call took the input.
  fakes::FakeHostStream again(accepted);
  require(instance.component->vtbl->setState(instance.component, again.Stream()) == vst3::kResultOk,
          "the instance's own state was refused");
  require(instance.state() == accepted, "an accepted state does not read back byte for byte");
  return result;
}

}  // namespace corvan::fuzz
