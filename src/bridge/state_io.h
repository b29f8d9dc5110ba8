// Helpers the state handlers share: the instance's own component, and writing a whole buffer
// into a host stream.
#pragma once

#include <cstdint>
#include <span>

#include "bridge/component_impl.h"
#include "bridge/instance_registry.h"
#include "vst3/ibstream.h"

namespace corvan::bridge {

// Every registered wrapper holds a componentImpl.
inline componentImpl* implOf(componentWrapper& wrapper) {
  return static_cast<componentImpl*>(wrapper.component.get());
}

// All of `bytes` into the host stream, in requests the host interface can express;
// kResultFalse on any failure, a short write included. No bytes writes nothing.
vst3::tresult writeAll(vst3::IBStream* stream, std::span<const uint8_t> bytes);

}  // namespace corvan::bridge
