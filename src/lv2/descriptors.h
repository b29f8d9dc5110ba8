// The LV2 descriptors of the registered classes, one per class in registration order, each
// with the permanent URI derived from its class identifier.
#pragma once

#include <cstdint>
#include <string>

#include "lv2/class_list.h"
#include "lv2/core/lv2.h"

namespace corvan::lv2 {

// [any thread] The descriptor at `index`, or null past the last class. Built once, at the
// first call, from the classes registered by then (registration finishes while the library
// loads, before a host can ask).
const LV2_Descriptor* DescriptorAt(uint32_t index) noexcept;

// Frees the descriptor table. Only for the binary's own unloading, when no host call can come
// any more.
void releaseDescriptors() noexcept;

// The URI of a registered class under the current vendor record.
std::string ClassURI(const registeredClass& entry);

}  // namespace corvan::lv2
