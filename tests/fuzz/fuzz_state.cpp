// The state loader through the instance's three loading calls. After every input: a refused
// state left the parameters and the program bank exactly as they were (the instance's whole
// state reads back unchanged), and an accepted one reads back as bytes that load again and
// read back byte for byte.
//
// Input: one mode byte, then the stream's bytes. Mode bits 0-1 pick the call
// (IComponent::setState, IEditController::setComponentState, IEditController::setState), bit 2
// makes the host stream unseekable, bits 3-5 pick the host's largest read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_instance.h"
#include "support/streams/fake_host_stream.h"

namespace {

using corvan::fuzz::require;
namespace vst3 = corvan::vst3;

constexpr int32_t kReadChunks[8] = {2147483647, 1, 3, 7, 64, 100, 150, 4096};

vst3::tresult load(corvan::fuzz::Instance& instance, int call, vst3::IBStream* stream) {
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  corvan::fuzz::Instance instance;
  const std::vector<uint8_t> before = instance.state();

  corvan::fakes::FakeHostStream host(std::vector<uint8_t>(data + 1, data + size));
  host.seekable = (mode & 4) == 0;
  host.readChunk = kReadChunks[(mode >> 3) & 7];
  const vst3::tresult result = load(instance, mode & 3, host.Stream());
  require(result == vst3::kResultOk || result == vst3::kResultFalse, "load result code");
  if (result != vst3::kResultOk) {
    require(instance.state() == before, "a refused state changed the instance");
    return 0;
  }
  const std::vector<uint8_t> accepted = instance.state();
  corvan::fakes::FakeHostStream again(accepted);
  require(instance.component->vtbl->setState(instance.component, again.Stream()) == vst3::kResultOk,
          "the instance's own state was refused");
  require(instance.state() == accepted, "an accepted state does not read back byte for byte");
  return 0;
}
